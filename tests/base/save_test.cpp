// The safe save on every platform: what is refused, folder names, and the
// removal of what saves that died midway left behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "kpl/profilefile_kpl.h"
#include "save_test_support.h"
#include "support/process_ids.h"

namespace {

namespace fs = std::filesystem;
using kpl::ProfileFile;
using kpl::String;
using kpl_test::fill;
using kpl_test::TempFolder;
using kpl_test::utf8;

TEST(SaveAtomic, AFolderIsNoTarget) {
  TempFolder folder;
  fs::create_directory(folder.file("dir.xml"));
  ProfileFile profile;
  fill(profile, 'x', 3);
  EXPECT_FALSE(profile.saveAs(folder.widePath("dir.xml")));
  EXPECT_TRUE(fs::is_directory(folder.file("dir.xml")));
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"dir.xml"});
}

TEST(SaveAtomic, ChineseFolderName) {
  TempFolder folder;
  fs::create_directory(folder.file("配置"));
  ProfileFile profile;
  fill(profile, 'c', 2);
  ASSERT_TRUE(profile.saveAs(folder.widePath("配置/设置.xml")));
  EXPECT_TRUE(fs::exists(folder.file("配置/设置.xml")));
  ProfileFile loaded;
  ASSERT_TRUE(loaded.load(folder.widePath("配置/设置.xml")));
  EXPECT_EQ(utf8(loaded.getValue(u"", u"value", u"")), "cc");
}

enum class Cleaner { save, start };

std::ostream& operator<<(std::ostream& out, Cleaner cleaner) {
  return out << (cleaner == Cleaner::save ? "the save of p.xml" : "the clean-up at start");
}

// Only our own pattern, only regular files, and only from a process that is
// gone: a save in flight keeps its file. A save also takes files of its own
// name that are long old; the clean-up at start takes every name but not by
// age, as another copy of the program may be saving.
TEST(SaveAtomic, LeftoversOfDeadSavesAreRemoved) {
  const std::uint64_t deadId = kpl::test::deadProcessId();
  ASSERT_NE(deadId, 0u) << "no child process could be started";
  const std::string dead = std::to_string(deadId);
  const std::string self = std::to_string(kpl::test::ownProcessId());
  enum Kind { file, folderEntry, link };
  const struct {
    std::string name;
    Kind kind;
    bool old;
    bool removedBySave;
    bool removedAtStart;
  } cases[] = {
      {"p.xml.tmp" + dead + "-3", file, false, true, true},
      {"p.xml.tmp" + self + "-77", file, false, false, false},
      {"p.xml.tmp" + self + "-78", file, true, true, false},
      {"p.xml.tmp" + dead + "-3x", file, false, false, false},
      {"p.xml.tmp" + dead, file, false, false, false},
      {"p.xml.tmpnotes", file, true, false, false},
      {"other.xml.tmp" + dead + "-1", file, false, false, true},
      {"2013-06-06.xml.tmp" + self + "-2", file, true, false, false},
      {".tmp" + dead + "-1", file, false, false, false},
      {"p.xml.tmp" + dead + "-5", folderEntry, true, false, false},
#ifndef _WIN32  // symbolic links need a privilege on Windows
      {"p.xml.tmp" + dead + "-6", link, true, false, false},
#endif
  };
  for (const Cleaner cleaner : {Cleaner::save, Cleaner::start}) {
    SCOPED_TRACE(cleaner);
    TempFolder folder;
    kpl_test::writeBytes(folder.file("outside"), "kept");
    std::vector<std::string> expected{"outside"};
    if (cleaner == Cleaner::save) expected.emplace_back("p.xml");
    for (const auto& c : cases) {
      const fs::path path = folder.file(c.name);
      if (c.kind == file) kpl_test::writeBytes(path, "partial");
      if (c.kind == folderEntry) fs::create_directory(path);
      if (c.kind == link) fs::create_symlink(folder.file("outside"), path);
      if (c.old && c.kind != link) kpl_test::makeOld(path);
      if (!(cleaner == Cleaner::save ? c.removedBySave : c.removedAtStart)) expected.push_back(c.name);
    }
    std::sort(expected.begin(), expected.end());
    if (cleaner == Cleaner::save) {
      ProfileFile profile;
      fill(profile, 'p', 5);
      ASSERT_TRUE(profile.saveAs(folder.widePath("p.xml")));
    } else {
      ProfileFile::removeLeftoversOfDeadSaves(kpl_test::wide(folder.path().u8string()));
    }
    std::vector<std::string> actual = folder.entries();
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(kpl_test::readBytes(folder.file("outside")), "kept");
  }
}

}  // namespace
