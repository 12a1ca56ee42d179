/*
 * Holds the status window's layout, the tray menu and the window-menu text as constant data. The
 * two tables are built on first use and then shared by reference, since dialogs do not copy their
 * template. Labels and menu choices are addressed by id.
 */
#include "resources/main_window_resources.h"

namespace resources {

const ui::DialogTemplate& mainWindowTemplate() {
  using ui::ControlKind;
  // Without c_styleVisible, create() leaves this window hidden until show() is called.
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
  return templ;
}

// No item may have id 0, which the back end's trackPopupMenu returns for a dismissed menu.
const ui::MenuTemplate& trayMenu() {
  static const ui::MenuTemplate menu{
      c_idTrayMenu,
      u"任务栏右键弹出的菜单",
      {
          {c_idSettings, u"设置"},
          {c_idExit, u"退出"},
          {c_idDelayFiveMinutes, u"延时5分钟"},
          {c_idDelayPresetTime, u"延时一个预定时间"},
          {c_idAbout, u"关于"},
      },
  };
  return menu;
}

// An unknown id gives an empty text, which appendSystemMenuItem would add as a separator.
kpl::String loadString(int id) {
  if (id == c_idAboutItemText) return kpl::String(u"关于 kplTool(&A)...");
  return kpl::String();
}

}  // namespace resources
