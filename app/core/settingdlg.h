#pragma once
// The settings dialog: work and rest time in minutes, home or company, and
// whether a rest is taken while a full-screen program is in front. The caller
// fills the fields, runs it modal and reads them back after OK.

#include "ui/dialog.h"

class CSettingDlg : public ui::Dialog {
 public:
  static constexpr uintc c_maxWorkMinutes = 1000000;
  static constexpr uintc c_maxRestMinutes = 100000;
  // The workplace radio buttons.
  static constexpr int c_workplaceHome = 0;
  static constexpr int c_workplaceCompany = 1;
  static constexpr int c_workplaceNone = -1;

  CSettingDlg();

  uintc m_workMinutes = 0;
  uintc m_restMinutes = 0;
  int m_relaxAtFullScreen = 0;  // 1 or 0
  int m_workplace = c_workplaceNone;

 protected:
  // In this order; the first field that fails is the one reported.
  void doDataExchange(ui::DataExchange& exchange) override;
};
