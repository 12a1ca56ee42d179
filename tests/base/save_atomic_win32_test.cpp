// The safe save on Windows: ReplaceFileW puts the new bytes in place of an
// existing file and keeps what the file system holds beside them; a file the
// save may not write stays as it was.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "kpl/profilefile_kpl.h"
#include "save_test_support.h"

namespace {

using kpl::ProfileFile;
using kpl_test::fill;
using kpl_test::TempFolder;

DWORD attributesOf(const std::filesystem::path& path) { return ::GetFileAttributesW(path.c_str()); }

bool setCreationTime(const std::filesystem::path& path, const FILETIME& time) {
  HANDLE file = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool set = ::SetFileTime(file, &time, nullptr, nullptr) != 0;
  ::CloseHandle(file);
  return set;
}

FILETIME creationTimeOf(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftCreationTime;
}

// Wine's ReplaceFileW moves the new file over the old one and keeps none of this.
bool isWine() { return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

TEST(SaveAtomicWindows, TheReplacedFileKeepsItsAttributesAndCreationTime) {
  if (isWine()) GTEST_SKIP() << "Wine's ReplaceFileW keeps neither attributes nor creation time";
  TempFolder folder;
  const std::filesystem::path path = folder.file("p.xml");
  kpl_test::writeBytes(path, "old");
  const FILETIME created{0x12345600, 0x01C0FFEE};  // a day in 2001
  ASSERT_TRUE(setCreationTime(path, created));
  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ProfileFile profile;
  fill(profile, 'n', 10);
  ASSERT_TRUE(profile.saveAs(folder.widePath("p.xml")));
  EXPECT_NE(kpl_test::readBytes(path).find("nnnnnnnnnn"), std::string::npos);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"p.xml"});
  EXPECT_NE(attributesOf(path) & FILE_ATTRIBUTE_HIDDEN, 0u);
  const FILETIME after = creationTimeOf(path);
  EXPECT_EQ(after.dwHighDateTime, created.dwHighDateTime);
  EXPECT_EQ(after.dwLowDateTime, created.dwLowDateTime);
}

TEST(SaveAtomicWindows, RefusedTargetsStayAsTheyWere) {
  TempFolder folder;
  kpl_test::writeBytes(folder.file("readonly.xml"), "old");
  ASSERT_TRUE(::SetFileAttributesW(folder.file("readonly.xml").c_str(), FILE_ATTRIBUTE_READONLY));
  kpl_test::writeBytes(folder.file("plain"), "old");
  const struct {
    const char* target;
    const char* kept;  // the file that must stay as it was
  } cases[] = {
      {"readonly.xml", "readonly.xml"}, {"plain/p.xml", "plain"},  // a file where a folder should be
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    ProfileFile profile;
    fill(profile, 'x', 3);
    EXPECT_FALSE(profile.saveAs(folder.widePath(c.target)));
    EXPECT_EQ(kpl_test::readBytes(folder.file(c.kept)), "old");
  }
  EXPECT_NE(attributesOf(folder.file("readonly.xml")) & FILE_ATTRIBUTE_READONLY, 0u);
  std::vector<std::string> entries = folder.entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"plain", "readonly.xml"}));
  ::SetFileAttributesW(folder.file("readonly.xml").c_str(), FILE_ATTRIBUTE_NORMAL);  // so it can be removed
}

}  // namespace
