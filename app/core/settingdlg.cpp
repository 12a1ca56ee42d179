/*
 * Ties the controls to the dialog's fields; each number is exchanged before its range is checked,
 * so the check sees the value just entered.
 */
#include "settingdlg.h"

#include "resources/settings_about_resources.h"
#include "ui/data_exchange.h"

CSettingDlg::CSettingDlg() : ui::Dialog(resources::settingsDialogTemplate()) {}

void CSettingDlg::doDataExchange(ui::DataExchange& exchange) {
  exchange.number(resources::c_idWorkMinutes, m_workMinutes);
  // The minimum is 1 because a period of 0 would be used up at once.
  exchange.range(m_workMinutes, 1, c_maxWorkMinutes);
  exchange.number(resources::c_idRestMinutes, m_restMinutes);
  exchange.range(m_restMinutes, 1, c_maxRestMinutes);
  exchange.checkBox(resources::c_idRelaxAtFullScreen, m_relaxAtFullScreen);
  exchange.radioGroup(resources::c_idHome, m_workplace);
}
