/*
 * Supplies the status window's template, the tray menu and the text of the window-menu item in the
 * current language. The two tables are static and go through inLanguage, which keeps one English
 * copy of each; the item's text is looked up afresh on each call.
 */
#include "resources/main_window_resources.h"

#include "resources/in_language.h"
#include "resources/text_catalogue.h"

namespace resources {

const ui::DialogTemplate& mainWindowTemplate() {
  using ui::ControlKind;
  // Several labels share c_idStatic, so the English layout names controls by their place in this
  // list, not by id. Inserting a control means renumbering the rectangles after it.
  static const ui::DialogTemplate templ{
      c_idMainWindow,
      u"QRT定时休息工具",
      305,
      111,
      u"宋体",
      9,
      ui::c_styleCaption | ui::c_styleSysMenu | ui::c_styleMinimizeBox | ui::c_styleModalFrame |
          ui::c_styleAppWindow,
      {
          {ui::c_idOk, ControlKind::DefaultPushButton, u"确定", {127, 84, 50, 16}},
          {ui::c_idStatic, ControlKind::Label, u"今日第一次开机至今时间：", {15, 23, 97, 8}},
          {c_idStartupElapsed, ControlKind::Label, u"", {111, 23, 171, 8}},
          {ui::c_idStatic, ControlKind::Label, u"当前工作持续时间：", {15, 43, 73, 8}},
          {c_idWorkElapsed, ControlKind::Label, u"", {111, 43, 171, 8}},
          {ui::c_idStatic, ControlKind::Label, u"距离休息剩余时间：", {15, 63, 73, 8}},
          {c_idWorkRemaining, ControlKind::Label, u"", {111, 64, 171, 8}},
          {ui::c_idCancel, ControlKind::PushButton, u"Button1", {207, 90, 50, 14}, ui::c_ctlHidden},
      },
  };
  // The labels' column grows to the longest English label; the values follow it.
  static const EnglishLayout english{320,
                                     0,
                                     {{0, {135, 84, 50, 16}},
                                      {1, {15, 23, 132, 8}},
                                      {2, {150, 23, 160, 8}},
                                      {3, {15, 43, 132, 8}},
                                      {4, {150, 43, 160, 8}},
                                      {5, {15, 63, 132, 8}},
                                      {6, {150, 64, 160, 8}}}};
  // English widens the window from 305 to 320 units and keeps the height of 111. Labels end at 15
  // + 132 = 147, values start at 150 and end at 310. Control 7, the hidden button, is not listed
  // and keeps its Chinese rectangle.
  return inLanguage(templ, english);
}

const ui::MenuTemplate& trayMenu() {
  // The menu's own title is translated along with its items, so it needs a catalogue entry as
  // well.
  static const ui::MenuTemplate menu{
      c_idTrayMenu,
      u"任务栏右键弹出的菜单",
      {
          {c_idSettings, u"设置"},
          {c_idExit, u"退出"},
          {c_idDelayFiveMinutes, u"延时5分钟"},
          {c_idDelayPresetTime, u"延时一个预定时间"},
          {c_idAbout, u"关于"},
          {c_idStatistics, u"统计"},
          {c_idMoreSettings, u"更多设置"},
      },
  };
  return inLanguage(menu);
}

kpl::String loadString(int id) {
  // The & in this text is part of the catalogue key and must be the same in both places.
  if (id == c_idAboutItemText) return tr(u"关于 kplTool(&A)...");
  return kpl::String();
}

}  // namespace resources
