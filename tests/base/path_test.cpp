/*
 * Checks kpl's path functions against what std::filesystem reports for the same paths: where the
 * running program lies, whether a folder exists or can be created, and whether a file can be
 * renamed. Except for the module path test, the tests work in the fresh folder that TempDirTest
 * makes for them. Names are put together as UTF-8 and go through wide() on their way into the
 * library.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "kpl/path_kpl.h"
#include "path_test_support.h"

namespace {

namespace fs = std::filesystem;
using kpl_test::TempDirTest;
using kpl_test::utf8;
using kpl_test::wide;

TEST(ModulePath, NamesThisTestProgramAndItsFolder) {
  const std::string path = utf8(kpl::getModulePath());
  const std::string dir = utf8(kpl::getModuleDir());
  ASSERT_FALSE(path.empty());
  const fs::path native = fs::u8path(path);
  EXPECT_TRUE(native.is_absolute());
  EXPECT_TRUE(fs::is_regular_file(native));
  // stem() drops an extension, so test_base and test_base.exe both match; giving the test program
  // another name fails this check.
  EXPECT_EQ(native.stem(), "test_base");
  // parent_path() carries no trailing separator here, so one is appended: the module folder must
  // end in the platform's own.
  EXPECT_EQ(dir, native.parent_path().u8string() + static_cast<char>(fs::path::preferred_separator));
  EXPECT_TRUE(kpl::isDirExist(kpl::getModuleDir()));
}

struct DirCase {
  const char* name;   // below the test's folder; null: the empty path
  bool prepareFile;   // a plain file stands at the path beforehand
  bool existsBefore;  // isDirExist before createDir
  // True also when the folder is already there, as in the case with the name "".
  bool created;       // createDir's result
  bool existsAfter;
};

std::ostream& operator<<(std::ostream& out, const DirCase& c) {
  return out << (c.name != nullptr ? c.name : "(empty path)");
}

class Dirs : public TempDirTest, public ::testing::WithParamInterface<DirCase> {};

TEST_P(Dirs, TestAndCreateOneLevel) {
  const DirCase& c = GetParam();
  // A null name stays an empty path, while "" gives the test's folder with a slash at its end.
  const std::string native = c.name != nullptr ? dir() + "/" + c.name : std::string();
  // The temporary stream closes at the end of this statement, so the file is written before the
  // library looks at the path.
  if (c.prepareFile) std::ofstream(fs::u8path(native)) << "x";
  const kpl::String path = wide(native);
  EXPECT_EQ(kpl::isDirExist(path), c.existsBefore);
  EXPECT_EQ(kpl::createDir(path), c.created);
  EXPECT_EQ(kpl::isDirExist(path), c.existsAfter);
  if (c.name != nullptr) {
    EXPECT_EQ(fs::is_directory(fs::u8path(native)), c.existsAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Dirs,
                         ::testing::Values(DirCase{nullptr, false, false, false, false},
                                           DirCase{"", false, true, true, true},  // the folder itself
                                           DirCase{"new", false, false, true, true},
                                           DirCase{"new/", false, false, true, true},
                                           DirCase{"文件夹", false, false, true, true},
                                           DirCase{"missing/child", false, false, false, false},
                                           DirCase{"file", true, false, false, false}));

TEST_F(TempDirTest, MissingParentIsNotCreatedEither) {
  EXPECT_FALSE(kpl::createDir(wide(dir() + "/missing/child")));
  EXPECT_FALSE(fs::exists(fs::u8path(dir() + "/missing")));
}

// A file moved to a name of its own: never over another file.
TEST_F(TempDirTest, RenameFileTakesOnlyAFreeName) {
  auto write = [&](const std::string& name, const char* text) {
    std::ofstream(fs::u8path(dir() + "/" + name)) << text;
  };
  auto read = [&](const std::string& name) {
    std::ifstream in(fs::u8path(dir() + "/" + name));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  auto path = [&](const std::string& name) { return wide(dir() + "/" + name); };
  write("a", "first");
  write("taken", "other");
  const struct {
    const char* from;
    const char* to;
    bool renamed;
  } cases[] = {
      {"a", "taken", false}, {"missing", "b", false},     {"a", "", false},
      {"", "b", false},      {"a", "文件.damaged", true}, {"文件.damaged", "a", true},
  };
  // The cases share one folder and rely on their order: "a" must survive the refused renames, then
  // moves to 文件.damaged, and the last case brings it back for the checks after the loop.
  for (const auto& c : cases) {
    // An empty name must become an empty path; path("") would name the test's folder instead.
    const kpl::String from = *c.from != 0 ? path(c.from) : kpl::String();
    const kpl::String to = *c.to != 0 ? path(c.to) : kpl::String();
    EXPECT_EQ(kpl::renameFile(from, to), c.renamed) << c.from << " -> " << c.to;
    if (c.renamed) {
      EXPECT_EQ(read(c.to), "first") << c.to;
    }
  }
  EXPECT_EQ(read("a"), "first");
  EXPECT_EQ(read("taken"), "other") << "an existing file is never replaced";
  EXPECT_FALSE(fs::exists(fs::u8path(dir() + "/文件.damaged")));
}

}  // namespace
