/*
 * Binds the template's controls to the dialog's two fields in a single exchange routine.
 */
#include "moresettingdlg.h"

#include "resources/more_settings_resources.h"
#include "ui/data_exchange.h"

CMoreSettingDlg::CMoreSettingDlg() : ui::Dialog(resources::moreSettingsTemplate()) {}

void CMoreSettingDlg::doDataExchange(ui::DataExchange& exchange) {
  exchange.checkBox(resources::c_idNaturalBreaks, m_naturalBreaks);
  // c_chinese is 0, the group's first button.
  exchange.radioGroup(resources::c_idChinese, m_language);
}
