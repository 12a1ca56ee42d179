#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "child_process_support.h"
#include "kpl/path_kpl.h"
#include "path_test_support.h"
#include "support/environment.h"

namespace {

namespace fs = std::filesystem;
using kpl::test::ScopedEnv;
using kpl_test::TempDirTest;
using kpl_test::utf8;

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
