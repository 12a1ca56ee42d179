#pragma once
// The settings dialog's and the about box's dialog templates as data.

#include "ui/dialog_template.h"

namespace resources {

constexpr int c_idSettingsDialog = 135;
constexpr int c_idAboutBox = 100;

// Controls of the settings dialog.
constexpr int c_idWorkMinutes = 1002;
constexpr int c_idRestMinutes = 1001;
constexpr int c_idHome = 1004;  // first of the workplace group; then c_idCompany
constexpr int c_idCompany = 1005;
constexpr int c_idRelaxAtFullScreen = 1006;

const ui::DialogTemplate& settingsDialogTemplate();
const ui::DialogTemplate& aboutBoxTemplate();

}  // namespace resources
