// A profile is read only from a regular file: on Windows a pipe in the file's
// place would hang the start until someone writes to it, so it is refused the
// way a damaged file is, and a folder as well. (A load that waits fails the
// case by the test's time-out.)

#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>

#include "file_test_support.h"
#include "kpl/profilefile_kpl.h"

namespace {

using kpl::ProfileFile;

// A pipe that a server of this test offers and nobody writes to.
class ListeningPipe {
 public:
  explicit ListeningPipe(const std::wstring& name)
      : m_pipe(::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096,
                                  0, nullptr)) {}
  ListeningPipe(const ListeningPipe&) = delete;
  ListeningPipe& operator=(const ListeningPipe&) = delete;
  ~ListeningPipe() {
    if (m_pipe != INVALID_HANDLE_VALUE) ::CloseHandle(m_pipe);
  }
  bool isOpen() const { return m_pipe != INVALID_HANDLE_VALUE; }

 private:
  HANDLE m_pipe;
};

TEST(ProfileLoadWindows, APipeIsRefusedWithoutWaitingForItsWriter) {
  const std::wstring name = L"\\\\.\\pipe\\quillrest-profile-" + std::to_wstring(::GetCurrentProcessId());
  ListeningPipe pipe(name);
  ASSERT_TRUE(pipe.isOpen());
  ProfileFile profile;
  EXPECT_FALSE(profile.load(kpl::String(reinterpret_cast<const char16_t*>(name.c_str()))));
}

TEST(ProfileLoadWindows, AFolderIsRefusedAndStays) {
  kpl_test::TempFolder folder;
  std::filesystem::create_directory(folder.file("Quillrest.xml"));
  ProfileFile profile;
  EXPECT_FALSE(profile.load(folder.widePath("Quillrest.xml")));
  EXPECT_TRUE(std::filesystem::is_directory(folder.file("Quillrest.xml")));
}

}  // namespace
