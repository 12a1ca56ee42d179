/*
 * Describes the windows of a rest as constant tables, together with the window titles to look for
 * meanwhile. Each table is built on first use and shared by reference afterwards.
 */
#include "resources/rest_window_resources.h"

namespace resources {

const ui::DialogTemplate& lockScreenTemplate() {
  // Sized to the screens when it opens.
  static const ui::DialogTemplate templ{
      c_idLockScreen, u"", 146, 54, u"宋体", 9, ui::c_styleThinBorder | ui::c_styleKeyboardGrab, {},
  };
  return templ;
}

// The factor labels and the answer start empty and have ids of their own so that code can reach
// them; the signs share c_idStatic. Ids need to be unique only within one dialog: 1001 is also a
// label of the status window.
const ui::DialogTemplate& questionWindowTemplate() {
  using ui::ControlKind;
  static const ui::DialogTemplate templ{
      c_idQuestionWindow,
      u"",
      215,
      89,
      u"宋体",
      9,
      ui::c_styleThinBorder | ui::c_styleSetForeground | ui::c_styleAppWindow | ui::c_styleKeyboardGrab,
      {
          {c_idFirstFactor, ControlKind::Label, u"", {46, 14, 19, 8}},
          {ui::c_idStatic, ControlKind::Label, u"×", {91, 14, 8, 8}},
          {c_idSecondFactor, ControlKind::Label, u"", {125, 14, 19, 8}},
          {ui::c_idStatic, ControlKind::Label, u"=", {170, 14, 8, 8}},
          {c_idAnswer, ControlKind::Edit, u"", {63, 30, 88, 16}, ui::c_ctlBorder | ui::c_ctlAutoHScroll},
          {ui::c_idOk, ControlKind::DefaultPushButton, u"OK", {48, 57, 50, 14}},
          {ui::c_idCancel, ControlKind::PushButton, u"Cancel", {127, 57, 50, 14}},
      },
  };
  return templ;
}

const ui::DialogTemplate& reminderTemplate() {
  // c_styleVisible makes create() show the reminder itself, and c_styleNoActivate keeps it from
  // taking the focus.
  static const ui::DialogTemplate templ{
      c_idReminder,
      u"",
      51,
      24,
      u"MS Shell Dlg",
      8,
      ui::c_styleVisible | ui::c_styleTopmost | ui::c_styleNoActivate,
      {},
  };
  return templ;
}

// Titles are compared whole, so "Task Manager" does not cover "Windows Task Manager" and both are
// listed.
const std::vector<std::u16string>& systemMonitorTitles() {
  // Windows' own, then those of the Linux desktops (GNOME, MATE and KDE; Xfce and LXDE).
  static const std::vector<std::u16string> titles{
      u"Windows Task Manager",
      u"System Monitor",
      u"Task Manager",
  };
  return titles;
}

}  // namespace resources
