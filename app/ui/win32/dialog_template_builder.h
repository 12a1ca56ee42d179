#pragma once
// The in-memory Win32 dialog template (DLGTEMPLATEEX followed by one
// DLGITEMTEMPLATEEX per control) built from a ui::DialogTemplate, so that
// both back ends lay their windows out from the same table.
//
// The window is built hidden (the framework shows it), with WS_CLIPCHILDREN
// so that the double-buffered paint of the dialog never covers its controls.
// Controls keep template order and ids; buttons, edits and check boxes are
// tab stops, and each radio group's first button starts a group (WS_GROUP)
// that the next non-radio control ends.

#include <windows.h>

#include <vector>

#include "ui/dialog_template.h"

namespace ui::win32 {

struct Win32Styles {
  DWORD style = 0;
  DWORD exStyle = 0;
};

// The window styles the template's DialogStyle flags become.
Win32Styles windowStyles(const DialogTemplate& templ);

// The template bytes, aligned for CreateDialogIndirectParamW.
class DialogTemplateBuffer {
 public:
  explicit DialogTemplateBuffer(const DialogTemplate& templ);
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }
  std::size_t sizeInBytes() const { return m_words.size() * sizeof(WORD); }

 private:
  void addWord(WORD value) { m_words.push_back(value); }
  void addDword(DWORD value);
  void addText(const kpl::wchar* text);
  void alignToDword();
  void addControl(const ControlTemplate& control, bool startsGroup);

  std::vector<WORD> m_words;
};

}  // namespace ui::win32
