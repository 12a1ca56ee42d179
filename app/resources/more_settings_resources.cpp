/*
 * Describes the second settings window once in Chinese and adds the rectangles that English needs;
 * inLanguage combines them on the first English request.
 */
#include "resources/more_settings_resources.h"

#include "resources/in_language.h"

namespace resources {

const ui::DialogTemplate& moreSettingsTemplate() {
  using ui::ControlKind;
  // The radio button text "English" has no catalogue entry, so translate() hands it back unchanged
  // and it reads the same in both languages, while the other button turns into "Chinese".
  static const ui::DialogTemplate templ{
      c_idMoreSettingsDialog,
      u"更多设置",
      220,
      144,
      u"MS Shell Dlg",
      8,
      ui::c_styleCaption | ui::c_styleSysMenu | ui::c_styleModalFrame,
      {
          {c_idNaturalBreaks, ControlKind::CheckBox, u"自然休息", {20, 16, 180, 10}},
          {ui::c_idStatic,
           ControlKind::Label,
           u"离开键盘和鼠标达到休息时间，即算作休息了一次。",
           {32, 30, 170, 16}},
          {ui::c_idStatic, ControlKind::GroupBox, u"界面语言", {20, 52, 180, 40}},
          {c_idChinese, ControlKind::RadioButton, u"中文", {44, 69, 50, 10}, ui::c_ctlGroupStart},
          {c_idEnglish, ControlKind::RadioButton, u"English", {120, 69, 50, 10}},
          // The status window and the tray menu are made once, at the start.
          {ui::c_idStatic, ControlKind::Label, u"界面语言在下次启动时生效。", {20, 100, 180, 8}},
          {ui::c_idOk, ControlKind::DefaultPushButton, u"确定", {46, 120, 50, 14}},
          {ui::c_idCancel, ControlKind::PushButton, u"取消", {124, 120, 50, 14}},
      },
  };
  // The height of 144 stays and the width grows from 220 to 250. Control 0, the check box, is not
  // listed and keeps its place. The two buttons with their gap take 128 units, so the left one
  // moves from (220 - 128) / 2 = 46 to (250 - 128) / 2 = 61.
  static const EnglishLayout english{250,
                                     0,
                                     {{1, {32, 30, 205, 16}},
                                      {2, {20, 52, 210, 40}},
                                      {3, {50, 69, 60, 10}},
                                      {4, {140, 69, 60, 10}},
                                      {5, {20, 100, 210, 8}},
                                      {6, {61, 120, 50, 14}},
                                      {7, {139, 120, 50, 14}}}};
  return inLanguage(templ, english);
}

}  // namespace resources
