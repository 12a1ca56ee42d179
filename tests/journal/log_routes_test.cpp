#include "log_routes.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A private folder with a file, a listening-ready Unix socket and a name that does not exist.
class JournalPlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quillrest-journal-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
    std::ofstream(file()) << "not a socket";
    m_socket = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(m_socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket().c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    m_stream = std::tmpfile();
    ASSERT_NE(m_stream, nullptr);
  }
  void TearDown() override {
    if (m_stream != nullptr) std::fclose(m_stream);
    if (m_socket >= 0) ::close(m_socket);
    fs::remove_all(m_folder);
  }

  std::string file() const { return (m_folder / "file").string(); }
  std::string socket() const { return (m_folder / "socket").string(); }
  std::string missing() const { return (m_folder / "missing").string(); }
  int streamDescriptor() const { return fileno(m_stream); }
  // JOURNAL_STREAM as systemd would set it for the temporary file.
  std::string streamName() const {
    struct stat status {};
    fstat(streamDescriptor(), &status);
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
  }

 private:
  fs::path m_folder;
  int m_socket = -1;
  std::FILE* m_stream = nullptr;
};

TEST_F(JournalPlaces, OnlyASocketCountsAsTheJournal) {
  EXPECT_TRUE(hasJournal(socket().c_str()));
  EXPECT_FALSE(hasJournal(file().c_str()));
  EXPECT_FALSE(hasJournal(missing().c_str()));
}

TEST_F(JournalPlaces, TheJournalStreamIsTheDescriptorWithTheNamedDeviceAndInode) {
  EXPECT_TRUE(isJournalStream(streamName().c_str(), streamDescriptor()));
  struct stat status {};
  ASSERT_EQ(fstat(streamDescriptor(), &status), 0);
  const std::string device = std::to_string(status.st_dev);
  const std::string inode = std::to_string(status.st_ino);
  const std::string refused[] = {
      device + ":" + std::to_string(status.st_ino + 1),  // another file on the same device
      std::to_string(status.st_dev + 1) + ":" + inode,   // the same inode number elsewhere
      "",
      device,
      device + ":",
      ":" + inode,
      device + ":" + inode + "x",
      device + ";" + inode,
      "-" + device + ":" + inode + "0",
      "99999999999999999999999:" + inode,
  };
  for (const std::string& name : refused)
    EXPECT_FALSE(isJournalStream(name.c_str(), streamDescriptor())) << name;
  EXPECT_FALSE(isJournalStream(nullptr, streamDescriptor()));
  EXPECT_FALSE(isJournalStream(streamName().c_str(), -1));
}

TEST_F(JournalPlaces, StderrAndTheJournalEachGetALineOnce) {
  struct Case {
    std::string socket;
    std::string stream;  // JOURNAL_STREAM; "-" for unset
    bool toStderr;
    bool toJournal;
  };
  const Case cases[] = {
      {socket(), "-", true, true},             // a journal, stderr a terminal or file
      {socket(), "1:1", true, true},           // JOURNAL_STREAM inherited from elsewhere
      {socket(), streamName(), false, true},   // started by systemd: stderr is the journal
      {missing(), "-", true, false},           // no systemd
      {missing(), streamName(), true, false},  // the name stays, the journal went: stderr is all there is
      {file(), "-", true, false},
  };
  for (const Case& c : cases) {
    const LogRoutes routes =
        chooseLogRoutes(c.socket.c_str(), c.stream == "-" ? nullptr : c.stream.c_str(), streamDescriptor());
    EXPECT_EQ(routes.toStderr, c.toStderr) << c.socket << " " << c.stream;
    EXPECT_EQ(routes.toJournal, c.toJournal) << c.socket << " " << c.stream;
  }
}

}  // namespace
