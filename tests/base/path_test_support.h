#pragma once
// A fresh folder per test of folders and paths, and text conversions for
// readable comparisons.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "kpl/string_kpl.h"

namespace kpl_test {

inline std::string utf8(const kpl::String& text) {
  const kpl::String bytes = kpl::StringC::wstrToUtf8(text);
  return std::string(bytes.narrowData(), bytes.length());
}

inline kpl::String wide(const std::string& utf8Text) { return kpl::StringC::utf8ToWStr(utf8Text.c_str()); }

// A fresh folder per test, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    m_dir = std::filesystem::temp_directory_path() /
            ("kpl-path-" + std::to_string(random()) + std::to_string(random()));
    ASSERT_TRUE(std::filesystem::create_directory(m_dir));
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  // UTF-8, as the library's paths are.
  std::string dir() const { return m_dir.u8string(); }

 private:
  std::filesystem::path m_dir;
};

}  // namespace kpl_test
