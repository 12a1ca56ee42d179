#pragma once
// The second settings window: the opt-ins beyond the classic settings
// (natural breaks, the interface language). The caller fills the fields, runs
// it modal and reads them back after OK.

#include "ui/dialog.h"

class CMoreSettingDlg : public ui::Dialog {
 public:
  // The language radio buttons.
  static constexpr int c_chinese = 0;
  static constexpr int c_english = 1;

  CMoreSettingDlg();

  int m_naturalBreaks = 0;  // 1 or 0
  int m_language = c_chinese;

 protected:
  void doDataExchange(ui::DataExchange& exchange) override;
};
