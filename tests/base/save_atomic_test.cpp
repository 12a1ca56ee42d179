// A save replaces the profile file whole or not at all: a full disk, a folder
// we may not write, or the process dying at any moment leave the old file.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_process_support.h"
#include "file_test_support.h"
#include "kpl/profilefile_kpl.h"
#include "save_test_support.h"

namespace {

namespace fs = std::filesystem;
using kpl::ProfileFile;
using kpl::String;
using kpl_test::fill;
using kpl_test::TempFolder;
using kpl_test::utf8;

// The bytes of a profile whose one value is value.
std::string saved(ProfileFile& profile, const TempFolder& folder) {
  const String path = folder.widePath("reference.xml");
  EXPECT_TRUE(profile.saveAs(path));
  const std::string bytes = kpl_test::readBytes(folder.file("reference.xml"));
  fs::remove(folder.file("reference.xml"));
  return bytes;
}

TEST(SaveAtomic, ReplacesTheFileAndLeavesNothingElse) {
  TempFolder folder;
  kpl_test::writeBytes(folder.file("p.xml"), "old");
  ::chmod(folder.file("p.xml").c_str(), 0640);
  ProfileFile profile;
  fill(profile, 'n', 10);
  ASSERT_TRUE(profile.saveAs(folder.widePath("p.xml")));
  EXPECT_NE(kpl_test::readBytes(folder.file("p.xml")).find("nnnnnnnnnn"), std::string::npos);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"p.xml"});
  EXPECT_EQ(fs::status(folder.file("p.xml")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(SaveAtomic, ASymbolicLinkKeepsPointingAtItsTarget) {
  TempFolder folder;
  kpl_test::writeBytes(folder.file("real.xml"), "old");
  fs::create_symlink(folder.file("real.xml"), folder.file("link.xml"));
  ProfileFile profile;
  fill(profile, 'l', 3);
  ASSERT_TRUE(profile.saveAs(folder.widePath("link.xml")));
  EXPECT_TRUE(fs::is_symlink(folder.file("link.xml")));
  EXPECT_NE(kpl_test::readBytes(folder.file("real.xml")).find("lll"), std::string::npos);
}

// Root may write any file, so the save runs as an ordinary user there.
bool becomeOrdinaryUser() {
  if (::geteuid() != 0) return true;
  const passwd* nobody = ::getpwnam("nobody");
  return nobody != nullptr && ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
         ::setuid(nobody->pw_uid) == 0;
}

// The folder may be written by anyone, so only the file's own permission
// stops a rename over it.
TEST(SaveAtomic, RefusedTargetsStayAsTheyWere) {
  TempFolder folder;
  ::chmod(folder.path().c_str(), 0777);
  kpl_test::writeBytes(folder.file("readonly.xml"), "old");
  ::chmod(folder.file("readonly.xml").c_str(), 0444);
  kpl_test::writeBytes(folder.file("plain"), "old");
  const struct {
    const char* target;
    const char* kept;  // the file that must stay as it was
  } cases[] = {
      {"readonly.xml", "readonly.xml"}, {"plain/p.xml", "plain"},  // a file where a folder should be
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const String path = folder.widePath(c.target);
    const int result = kpl_test::exitCodeInChild([&] {
      if (!becomeOrdinaryUser()) return 3;
      ProfileFile profile;
      fill(profile, 'x', 3);
      return profile.saveAs(path) ? 1 : 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(kpl_test::readBytes(folder.file(c.kept)), "old");
  }
  std::vector<std::string> entries = folder.entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"plain", "readonly.xml"}));
}

// A child whose files may not grow past a few kilobytes stands for a full disk.
TEST(SaveAtomic, FullDiskLeavesTheOldFile) {
  TempFolder folder;
  const std::string old = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile/>\r\n";
  kpl_test::writeBytes(folder.file("p.xml"), old);
  const String path = folder.widePath("p.xml");
  const int result = kpl_test::exitCodeInChild([&] {
    kpl_test::limitFileSize(4096);
    ProfileFile profile;
    fill(profile, 'f', 100000);
    const bool small = [&] {
      ProfileFile tiny;
      fill(tiny, 't', 10);
      return tiny.saveAs(path);
    }();
    // 0: the big save failed and a small one within the limit still works.
    return profile.saveAs(path) ? 1 : (small ? 0 : 2);
  });
  EXPECT_EQ(result, 0);
  const std::string after = kpl_test::readBytes(folder.file("p.xml"));
  EXPECT_NE(after.find("tttttttttt"), std::string::npos);
  EXPECT_EQ(after.find("ffff"), std::string::npos);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"p.xml"});
}

TEST(SaveAtomic, FullDiskOnTheFirstSaveCreatesNoFile) {
  TempFolder folder;
  const String path = folder.widePath("new.xml");
  const int result = kpl_test::exitCodeInChild([&] {
    kpl_test::limitFileSize(100);
    ProfileFile profile;
    fill(profile, 'f', 1000);
    return profile.saveAs(path) ? 1 : 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(folder.entries().empty());
}

// Children save two versions in turn and are killed at random moments; the
// file is always one of the two versions, whole.
TEST(SaveAtomic, KilledWhileSaving) {
  TempFolder folder;
  ProfileFile first;
  fill(first, 'a', 20000);
  ProfileFile second;
  fill(second, 'b', 30000);
  const std::string versions[] = {saved(first, folder), saved(second, folder)};
  const String path = folder.widePath("p.xml");
  ASSERT_TRUE(first.saveAs(path));

  std::mt19937 random(4711);
  for (int round = 0; round < 40; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        first.saveAs(path);
        second.saveAs(path);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 5000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string now = kpl_test::readBytes(folder.file("p.xml"));
    ASSERT_TRUE(now == versions[0] || now == versions[1])
        << "round " << round << ", " << now.size() << " bytes";
  }
  ProfileFile loaded;
  EXPECT_TRUE(loaded.load(path));
  // The next save clears away what the killed saves left behind.
  ASSERT_TRUE(first.saveAs(path));
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"p.xml"});
}

}  // namespace
