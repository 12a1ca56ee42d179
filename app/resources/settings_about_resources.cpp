/*
 * Holds the settings dialog and the about box as static Chinese templates, each with the few
 * rectangles that its English texts need changed. Both are returned through inLanguage, so callers
 * get either the table itself or its one English copy.
 */
#include "resources/settings_about_resources.h"

#include "resources/in_language.h"
#include "resources/main_window_resources.h"

namespace resources {

const ui::DialogTemplate& settingsDialogTemplate() {
  using ui::ControlKind;
  // Shared by both minute fields, so that they look and scroll alike.
  constexpr uintc c_numberEdit = ui::c_ctlBorder | ui::c_ctlAutoHScroll;
  static const ui::DialogTemplate templ{
      c_idSettingsDialog,
      u"QRT定时休息设置",
      203,
      211,
      u"MS Shell Dlg",
      8,
      ui::c_styleCaption | ui::c_styleSysMenu | ui::c_styleModalFrame,
      {
          {ui::c_idStatic, ControlKind::Label, u"工作时间(单位：分钟):", {20, 23, 81, 8}},
          {c_idWorkMinutes, ControlKind::Edit, u"", {113, 23, 70, 14}, c_numberEdit},
          {ui::c_idStatic, ControlKind::Label, u"休息时间(单位：分钟):", {20, 44, 81, 8}},
          {c_idRestMinutes, ControlKind::Edit, u"", {113, 44, 70, 14}, c_numberEdit},
          {ui::c_idStatic, ControlKind::GroupBox, u"工作场所", {20, 64, 163, 40}},
          {c_idHome, ControlKind::RadioButton, u"家", {49, 81, 32, 10}, ui::c_ctlGroupStart},
          {c_idCompany, ControlKind::RadioButton, u"公司", {121, 82, 32, 10}},
          {c_idRelaxAtFullScreen, ControlKind::CheckBox, u"全屏时仍然休息", {20, 111, 94, 10}},
          {ui::c_idStatic,
           ControlKind::Label,
           u"注：程序将每隔一个工作时间后锁住电脑至一个\n休息时间，休息结束后用户方可继续操作电脑。\n"
           u"如果在休息中想退出休息，请按Ctrl+Alt+U\n来解锁。\n",
           {20, 134, 169, 35}},
          {ui::c_idOk, ControlKind::DefaultPushButton, u"确定", {36, 179, 50, 14}},
          {ui::c_idCancel, ControlKind::PushButton, u"取消", {117, 179, 50, 14}},
      },
  };
  // Only the radio buttons and the check box widen; the window stays 203 by 211. The first radio
  // button now ends at 49 + 50 = 99, before the second at 121, and the check box ends at 190. The
  // long note has four lines in both languages, so its rectangle can stay.
  static const EnglishLayout english{
      0, 0, {{5, {49, 81, 50, 10}}, {6, {121, 82, 50, 10}}, {7, {20, 111, 170, 10}}}};
  return inLanguage(templ, english);
}

const ui::DialogTemplate& aboutBoxTemplate() {
  using ui::ControlKind;
  // The icon entry spells out its flags as 0 only to reach the next field, the icon's id. The
  // version stands in two texts here and in the keys and values of their catalogue entries, so all
  // of them must change together.
  static const ui::DialogTemplate templ{
      c_idAboutBox,
      u"关于QRT定时休息工具",
      235,
      55,
      u"宋体",
      9,
      ui::c_styleCaption | ui::c_styleSysMenu | ui::c_styleModalFrame,
      {
          {ui::c_idStatic, ControlKind::Icon, u"", {11, 17, 21, 20}, 0, c_idAppIcon},
          {ui::c_idStatic, ControlKind::Label, u"QRT定时休息工具 1.0.2 版", {40, 10, 119, 8}},
          // Our own credit line.
          {ui::c_idStatic,
           ControlKind::Label,
           u"Quillrest 1.0.2\n到点就休息，眼睛和身体都会感谢你。",
           {40, 25, 119, 23}},
          {ui::c_idOk, ControlKind::DefaultPushButton, u"确定", {178, 7, 50, 16}},
      },
  };
  // The credit line takes four lines in English.
  static const EnglishLayout english{0, 64, {{2, {40, 25, 130, 32}}}};
  // A width of 0 keeps 235, while the height grows from 55 to 64 to hold the credit label, which
  // now ends at 25 + 32 = 57. Its right edge, 40 + 130 = 170, stays clear of the button at 178.
  return inLanguage(templ, english);
}

}  // namespace resources
