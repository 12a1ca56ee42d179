#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kpl/path_kpl.h"
#include "path_test_support.h"

namespace {

using kpl_test::utf8;

// The user's roaming application-data folder, which the system also names in
// APPDATA, with the separator after it.
TEST(AppData, IsTheRoamingApplicationDataFolder) {
  const char* roaming = std::getenv("APPDATA");
  ASSERT_NE(roaming, nullptr) << "the system names no application-data folder";
  const std::string dir = utf8(kpl::getAppDataDir());
  EXPECT_EQ(dir, std::string(roaming) + "\\");
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::u8path(dir)));
}

}  // namespace
