#pragma once
// The main window's resources as data: the status window's dialog template,
// the tray menu, the string of the window-menu item and the program icon.

#include "kpl/string_kpl.h"
#include "ui/dialog_template.h"

namespace resources {

constexpr int c_idMainWindow = 102;  // dialog template of the status window
constexpr int c_idTrayMenu = 129;
constexpr int c_idAppIcon = 128;  // also the tray icon's id
constexpr int c_idAboutItemText = 101;

// Controls of the status window.
constexpr int c_idStartupElapsed = 1000;  // time since the day's first start
constexpr int c_idWorkElapsed = 1001;     // time worked in this period
constexpr int c_idWorkRemaining = 1002;   // time left until the rest

// Commands of the tray menu.
constexpr int c_idSettings = 32777;
constexpr int c_idExit = 32774;
constexpr int c_idDelayFiveMinutes = 32775;
constexpr int c_idDelayPresetTime = 32776;
constexpr int c_idAbout = 32779;
constexpr int c_idStatistics = 32780;
constexpr int c_idMoreSettings = 32781;

const ui::DialogTemplate& mainWindowTemplate();
const ui::MenuTemplate& trayMenu();

// The text of a string resource; empty when there is none with this id.
kpl::String loadString(int id);

}  // namespace resources
