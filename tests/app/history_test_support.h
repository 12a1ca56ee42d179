#pragma once
// What the history tests share: instants by their local date and time, and
// a test folder with a profile directory.

#include <filesystem>
#include <string>

#include "app_test_support.h"
#include "history_file.h"
#include "kpl/time_kpl.h"

namespace apptest {

// The instant of a local "YYYY-MM-DD HH-MM-SS".
inline kpl::Time at(const char* localDateTime) {
  return kpl::getTimeFromStr(wide(localDateTime), u"%Y-%m-%d %H-%M-%S");
}

class HistoryFixture : public TempFolderFixture {
 protected:
  void SetUp() override {
    TempFolderFixture::SetUp();
    m_profile = m_root / "profile";
    std::filesystem::create_directories(m_profile);
  }

  kpl::String profile() const { return folder(m_profile); }
  std::filesystem::path monthFile(int year, int month) const {
    return m_profile / utf8(historyFileName(year, month));
  }

  std::filesystem::path m_profile;
};

}  // namespace apptest
