/*
 * Builds the consent question as a static Chinese template plus the English layout for it, and
 * lets inLanguage pick the one to show. The template's texts are also the keys of their
 * translations.
 */
#include "resources/grab_consent_resources.h"

#include "resources/in_language.h"

namespace resources {

const ui::DialogTemplate& grabConsentTemplate() {
  using ui::ControlKind;
  // Each text must match its catalogue entry to the character, line breaks included, or the
  // English dialog shows that text in Chinese. The English layout addresses the controls by their
  // order here, so a control added or moved shifts those indices.
  static const ui::DialogTemplate templ{
      c_idGrabConsentDialog,
      u"QRT定时休息：GNOME 键盘设置",
      260,
      150,
      u"MS Shell Dlg",
      8,
      ui::c_styleCaption | ui::c_styleSysMenu | ui::c_styleModalFrame | ui::c_styleTopmost,
      {
          {ui::c_idStatic,
           ControlKind::Label,
           u"在 GNOME 的 Wayland 会话里，休息画面虽然盖住整个屏幕，\n"
           u"但只有 GNOME 允许时，本程序才能在休息期间占住键盘；\n"
           u"否则按键仍会传到其他窗口，休息也就拦不住人。",
           {14, 12, 232, 30}},
          {ui::c_idStatic,
           ControlKind::Label,
           u"同意后，本程序会修改 GNOME 的两项设置（org.gnome.mutter.wayland）：\n"
           u"打开 xwayland-allow-grabs，并在 xwayland-grab-access-rules 里\n"
           u"加上 quillrest。只对本程序放行，其他程序的规则保持不变。",
           {14, 48, 232, 30}},
          {ui::c_idStatic,
           ControlKind::Label,
           u"不同意则什么都不改。无论同意与否，本程序都不会再问第二次。",
           {14, 86, 232, 20}},
          {ui::c_idOk, ControlKind::DefaultPushButton, u"同意", {66, 122, 56, 14}},
          {ui::c_idCancel, ControlKind::PushButton, u"不同意", {138, 122, 56, 14}},
      },
  };
  // English runs to five lines where Chinese has three.
  static const EnglishLayout english{320,
                                     172,
                                     {{0, {14, 12, 292, 40}},
                                      {1, {14, 56, 292, 48}},
                                      {2, {14, 108, 292, 20}},
                                      {3, {96, 144, 56, 14}},
                                      {4, {168, 144, 56, 14}}}};
  // Both layouts centre the 128 units taken by the two buttons and their gap: (260 - 128) / 2 = 66
  // in Chinese, (320 - 128) / 2 = 96 in English.
  return inLanguage(templ, english);
}

}  // namespace resources
