/*
 * Writes a dialog template as a run of 16-bit words in the layout that Windows reads: the header
 * with styles, size, title and font, then one aligned record for each control. The fields have no
 * names in the buffer, so the order of the add calls is the format. windowStyles and controlStyle
 * translate the toolkit-neutral flags and control kinds to Win32 ones.
 */
#include "dialog_template_builder.h"

namespace ui::win32 {
namespace {

// The predefined window classes of dialog items, by their atoms.
constexpr WORD c_classButton = 0x0080;
constexpr WORD c_classEdit = 0x0081;
constexpr WORD c_classStatic = 0x0082;

struct ControlStyle {
  WORD windowClass;
  DWORD style;
};

ControlStyle controlStyle(const ControlTemplate& control, bool startsGroup) {
  // WS_GROUP marks the first control of a group; the group runs until the next control that has
  // it.
  DWORD group = startsGroup ? WS_GROUP : 0;
  switch (control.kind) {
    case ControlKind::PushButton:
      return {c_classButton, BS_PUSHBUTTON | WS_TABSTOP | group};
    case ControlKind::DefaultPushButton:
      return {c_classButton, BS_DEFPUSHBUTTON | WS_TABSTOP | group};
    case ControlKind::Label:
      return {c_classStatic, SS_LEFT | group};
    case ControlKind::Edit: {
      DWORD style = ES_LEFT | WS_TABSTOP | group;
      if ((control.flags & c_ctlBorder) != 0) style |= WS_BORDER;
      if ((control.flags & c_ctlAutoHScroll) != 0) style |= ES_AUTOHSCROLL;
      return {c_classEdit, style};
    }
    case ControlKind::GroupBox:
      return {c_classButton, BS_GROUPBOX | group};
    case ControlKind::RadioButton:
      // Tab reaches a group once, at its checked button; the dialog manager does that for WS_GROUP runs.
      return {c_classButton,
              static_cast<DWORD>(BS_AUTORADIOBUTTON | (startsGroup ? WS_GROUP | WS_TABSTOP : 0))};
    case ControlKind::CheckBox:
      return {c_classButton, BS_AUTOCHECKBOX | WS_TABSTOP | group};
    case ControlKind::Icon:
      return {c_classStatic, SS_ICON | group};
  }
  return {c_classStatic, SS_LEFT};
}

}  // namespace

Win32Styles windowStyles(const DialogTemplate& templ) {
  const uintc s = templ.style;
  Win32Styles result;
  // DS_SETFONT promises that font fields follow the title, so the buffer must write them.
  result.style = WS_POPUP | WS_CLIPCHILDREN | DS_SETFONT;
  if ((s & c_styleCaption) != 0) result.style |= WS_CAPTION;
  if ((s & c_styleSysMenu) != 0) result.style |= WS_SYSMENU;
  if ((s & c_styleMinimizeBox) != 0) result.style |= WS_MINIMIZEBOX;
  if ((s & c_styleThinBorder) != 0) result.style |= WS_BORDER;
  if ((s & c_styleModalFrame) != 0) result.style |= DS_MODALFRAME;
  if ((s & c_styleSetForeground) != 0) result.style |= DS_SETFOREGROUND;
  if ((s & c_styleTopmost) != 0) result.exStyle |= WS_EX_TOPMOST;
  if ((s & c_styleAppWindow) != 0) result.exStyle |= WS_EX_APPWINDOW;
  if ((s & c_styleToolWindow) != 0) result.exStyle |= WS_EX_TOOLWINDOW;
  if ((s & c_styleNoActivate) != 0) result.exStyle |= WS_EX_NOACTIVATE;
  return result;
}

DialogTemplateBuffer::DialogTemplateBuffer(const DialogTemplate& templ) {
  const Win32Styles styles = windowStyles(templ);
  addWord(1);       // dlgVer
  addWord(0xFFFF);  // signature: the extended template
  addDword(0);      // helpID
  addDword(styles.exStyle);
  addDword(styles.style);
  // The count must match the number of control records written below, since Windows reads that
  // many.
  addWord(static_cast<WORD>(templ.controls.size()));
  addWord(0);  // x, y: placed by the program
  addWord(0);
  addWord(static_cast<WORD>(templ.cx));
  addWord(static_cast<WORD>(templ.cy));
  addWord(0);  // no menu
  addWord(0);  // the standard dialog class
  addText(templ.title);
  addWord(static_cast<WORD>(templ.fontPointSize));
  addWord(FW_NORMAL);
  // Italic is the low byte and the character set the high byte of one word; stored low byte first,
  // they land in the order of the format.
  addWord(static_cast<WORD>(DEFAULT_CHARSET << 8));  // italic 0, then the character set
  addText(templ.fontFace);
  bool afterRadio = false;
  for (const ControlTemplate& control : templ.controls) {
    const bool radio = control.kind == ControlKind::RadioButton;
    // Each non-radio control starts a group, which closes a radio group before it. A radio button
    // starts one if flagged or if the control before it is not a radio button: label, radio,
    // radio, flagged radio give yes, yes, no, yes.
    const bool startsGroup = radio ? (control.flags & c_ctlGroupStart) != 0 || !afterRadio : true;
    addControl(control, startsGroup);
    afterRadio = radio;
  }
}

// Low word first, as Windows stores a DWORD in memory: 0x00010002 is written as 0x0002, 0x0001.
void DialogTemplateBuffer::addDword(DWORD value) {
  addWord(LOWORD(value));
  addWord(HIWORD(value));
}

// Writes the text with its terminating zero; an empty text is the single zero word. The pointer
// must not be null.
void DialogTemplateBuffer::addText(const kpl::wchar* text) {
  for (const kpl::wchar* c = text; *c != 0; ++c) addWord(static_cast<WORD>(*c));
  addWord(0);
}

void DialogTemplateBuffer::alignToDword() {
  // Each control record has to begin on a DWORD boundary. Counted in words, 33 gets one word of
  // padding and 34 none.
  if (m_words.size() % 2 != 0) addWord(0);
}

void DialogTemplateBuffer::addControl(const ControlTemplate& control, bool startsGroup) {
  alignToDword();
  const ControlStyle kind = controlStyle(control, startsGroup);
  DWORD style = WS_CHILD | kind.style;
  if ((control.flags & c_ctlHidden) == 0) style |= WS_VISIBLE;
  addDword(0);  // helpID
  addDword(0);  // exStyle
  addDword(style);
  addWord(static_cast<WORD>(control.rect.x));
  addWord(static_cast<WORD>(control.rect.y));
  addWord(static_cast<WORD>(control.rect.cx));
  addWord(static_cast<WORD>(control.rect.cy));
  addDword(static_cast<DWORD>(control.id));
  // 0xFFFF announces that a class atom follows instead of a class name.
  addWord(0xFFFF);
  addWord(kind.windowClass);
  // An icon control has a resource ordinal in the place where other controls have their text.
  if (control.kind == ControlKind::Icon) {
    addWord(0xFFFF);  // the icon resource by its ordinal
    addWord(static_cast<WORD>(control.iconId));
  } else {
    addText(control.text);
  }
  addWord(0);  // no creation data
}

}  // namespace ui::win32
