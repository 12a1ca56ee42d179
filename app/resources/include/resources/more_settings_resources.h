#pragma once
// The second settings window's dialog template as data: the opt-ins beyond
// the classic settings.

#include "ui/dialog_template.h"

namespace resources {

constexpr int c_idMoreSettingsDialog = 141;

// Controls of the second settings window.
constexpr int c_idNaturalBreaks = 1001;
constexpr int c_idChinese = 1002;  // first of the language group; then c_idEnglish
constexpr int c_idEnglish = 1003;

const ui::DialogTemplate& moreSettingsTemplate();

}  // namespace resources
