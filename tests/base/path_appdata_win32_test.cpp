#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "kpl/path_kpl.h"
#include "path_test_support.h"
#include "support/environment.h"

namespace {

using kpl::test::ScopedEnv;
using kpl_test::TempDirTest;
using kpl_test::utf8;

// APPDATA in a case: null unset; "=text" text as it is; else below the test's folder.
struct AppDataCase {
  const char* appData;
  const char* expected;  // below the test's folder; null: the roaming folder of the profile
};

std::ostream& operator<<(std::ostream& out, const AppDataCase& c) {
  return out << "APPDATA " << (c.appData != nullptr ? c.appData : "unset");
}

class AppData : public TempDirTest, public ::testing::WithParamInterface<AppDataCase> {};

// The user's roaming folder sits in the profile as AppData\Roaming (since Windows Vista).
bool isRoamingFolder(const std::string& dir) {
  const std::string tail = "\\AppData\\Roaming\\";
  return dir.size() > tail.size() && dir.compare(dir.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_P(AppData, ConfigFolderEndsInTheSeparatorAndExists) {
  const AppDataCase& c = GetParam();
  ScopedEnv env;
  std::string value;
  if (c.appData != nullptr) value = c.appData[0] == '=' ? std::string(c.appData + 1) : dir() + c.appData;
  env.set("APPDATA", c.appData != nullptr ? value.c_str() : nullptr);
  const std::string found = utf8(kpl::getAppDataDir());
  if (c.expected != nullptr) {
    EXPECT_EQ(found, dir() + c.expected);
  } else {
    EXPECT_TRUE(isRoamingFolder(found)) << found;
  }
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::u8path(found)));
}

INSTANTIATE_TEST_SUITE_P(Table, AppData,
                         ::testing::Values(AppDataCase{"\\conf", "\\conf\\"},
                                           AppDataCase{"\\conf\\", "\\conf\\"},
                                           AppDataCase{"\\deep\\er\\conf", "\\deep\\er\\conf\\"},
                                           AppDataCase{"/slashed/conf", "/slashed/conf\\"},
                                           AppDataCase{nullptr, nullptr}, AppDataCase{"=", nullptr},
                                           AppDataCase{"=relative\\conf", nullptr}));

}  // namespace
