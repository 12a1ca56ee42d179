#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "child_process_support.h"
#include "kpl/path_kpl.h"

namespace {

namespace fs = std::filesystem;

std::string utf8(const kpl::String& text) {
  const kpl::String bytes = kpl::StringC::wstrToUtf8(text);
  return std::string(bytes.narrowData(), bytes.length());
}

kpl::String wide(const std::string& utf8Text) { return kpl::StringC::utf8ToWStr(utf8Text.c_str()); }

// A fresh folder per test, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    m_dir = fs::temp_directory_path() / ("kpl-path-" + std::to_string(random()) + std::to_string(random()));
    ASSERT_TRUE(fs::create_directory(m_dir));
  }
  void TearDown() override { fs::remove_all(m_dir); }

  std::string dir() const { return m_dir.string(); }

 private:
  fs::path m_dir;
};

TEST(ModulePath, NamesThisTestProgramAndItsFolder) {
  const std::string path = utf8(kpl::getModulePath());
  const std::string dir = utf8(kpl::getModuleDir());
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_TRUE(fs::is_regular_file(path));
  EXPECT_EQ(fs::path(path).filename(), "test_base");
  EXPECT_EQ(dir, fs::path(path).parent_path().string() + "/");
  EXPECT_TRUE(kpl::isDirExist(kpl::getModuleDir()));
}

struct DirCase {
  const char* name;   // below the test's folder; null: the empty path
  bool prepareFile;   // a plain file stands at the path beforehand
  bool existsBefore;  // isDirExist before createDir
  bool created;       // createDir's result
  bool existsAfter;
};

std::ostream& operator<<(std::ostream& out, const DirCase& c) {
  return out << (c.name != nullptr ? c.name : "(empty path)");
}

class Dirs : public TempDirTest, public ::testing::WithParamInterface<DirCase> {};

TEST_P(Dirs, TestAndCreateOneLevel) {
  const DirCase& c = GetParam();
  const std::string native = c.name != nullptr ? dir() + "/" + c.name : std::string();
  if (c.prepareFile) std::ofstream(native) << "x";
  const kpl::String path = wide(native);
  EXPECT_EQ(kpl::isDirExist(path), c.existsBefore);
  EXPECT_EQ(kpl::createDir(path), c.created);
  EXPECT_EQ(kpl::isDirExist(path), c.existsAfter);
  if (c.name != nullptr) {
    EXPECT_EQ(fs::is_directory(native), c.existsAfter);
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
  EXPECT_FALSE(fs::exists(dir() + "/missing"));
}

// Sets or clears environment variables for one test and restores them.
class ScopedEnv {
 public:
  void set(const char* name, const char* value) {
    remember(name);
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    for (const Saved& saved : m_saved) {
      if (saved.present) {
        setenv(saved.name.c_str(), saved.value.c_str(), 1);
      } else {
        unsetenv(saved.name.c_str());
      }
    }
  }

 private:
  struct Saved {
    std::string name;
    bool present;
    std::string value;
  };
  void remember(const char* name) {
    const char* value = std::getenv(name);
    m_saved.push_back({name, value != nullptr, value != nullptr ? value : ""});
  }
  std::vector<Saved> m_saved;
};

// The configuration folder the user database gives for this user.
std::string userDatabaseConfig() {
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr ? std::string(entry->pw_dir) + "/.config/" : std::string();
}

// A variable's value in a case: null unset; "=text" text as it is; else below the test's folder.
struct AppDataCase {
  const char* xdg;
  const char* home;
  const char* expected;  // below the test's folder; "passwd": from the user database
};

std::ostream& operator<<(std::ostream& out, const AppDataCase& c) {
  return out << "XDG_CONFIG_HOME " << (c.xdg != nullptr ? c.xdg : "unset") << ", HOME "
             << (c.home != nullptr ? c.home : "unset");
}

class AppData : public TempDirTest, public ::testing::WithParamInterface<AppDataCase> {
 protected:
  std::string value(const char* text) const {
    if (text == nullptr) return std::string();
    return text[0] == '=' ? std::string(text + 1) : dir() + text;
  }
};

TEST_P(AppData, ConfigFolderEndsInSlashAndExists) {
  const AppDataCase& c = GetParam();
  ScopedEnv env;
  const std::string xdg = value(c.xdg);
  const std::string home = value(c.home);
  env.set("XDG_CONFIG_HOME", c.xdg != nullptr ? xdg.c_str() : nullptr);
  env.set("HOME", c.home != nullptr ? home.c_str() : nullptr);
  const std::string expected =
      std::string(c.expected) == "passwd" ? userDatabaseConfig() : dir() + c.expected;
  ASSERT_FALSE(expected.empty()) << "this user has no entry in the user database";
  EXPECT_EQ(utf8(kpl::getAppDataDir()), expected);
  EXPECT_TRUE(fs::is_directory(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, AppData,
    ::testing::Values(AppDataCase{"/conf", "", "/conf/"}, AppDataCase{"/conf/", "", "/conf/"},
                      AppDataCase{"/deep/er/conf", nullptr, "/deep/er/conf/"},
                      AppDataCase{nullptr, "", "/.config/"}, AppDataCase{"=", "", "/.config/"},  // empty
                      AppDataCase{"=relative/conf", "", "/.config/"}, AppDataCase{nullptr, nullptr, "passwd"},
                      AppDataCase{nullptr, "=", "passwd"}, AppDataCase{"=conf", "=relative/home", "passwd"}));

// A user id without an entry in the user database, as a container may run
// the program with: no folder is the user's, not even "/".
TEST(AppDataWithoutAnyHome, IsEmpty) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may take a user id the user database does not know";
  uid_t unknown = 54321;
  while (::getpwuid(unknown) != nullptr) ++unknown;
  const int result = kpl_test::exitCodeInChild([unknown] {
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    if (::setgroups(0, nullptr) != 0 || ::setgid(unknown) != 0 || ::setuid(unknown) != 0) return 3;
    const kpl::String dir = kpl::getAppDataDir();
    return dir.isEmpty() ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
}

}  // namespace
