#pragma once
// The resources of the rest windows as data: the lock screen's, the question
// window's and the reminder's dialog templates, and the titles of the system
// monitors that are kept minimised during a rest.

#include <string>
#include <vector>

#include "ui/dialog_template.h"

namespace resources {

constexpr int c_idLockScreen = 130;
constexpr int c_idQuestionWindow = 131;
constexpr int c_idReminder = 132;

// Controls of the question window.
constexpr int c_idAnswer = 1001;
constexpr int c_idFirstFactor = 1002;
constexpr int c_idSecondFactor = 1003;

const ui::DialogTemplate& lockScreenTemplate();
const ui::DialogTemplate& questionWindowTemplate();
const ui::DialogTemplate& reminderTemplate();

// Exact window titles (same case) of the task managers and system monitors
// that could end the program during a rest.
const std::vector<std::u16string>& systemMonitorTitles();

}  // namespace resources
