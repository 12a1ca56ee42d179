#pragma once
// Texts between kpl::String and the wide strings of the Win32 API: both are
// UTF-16 on Windows, so only the pointer type changes.

#include <windows.h>

#include <string>

#include "kpl/string_kpl.h"

namespace ui::win32 {

// A terminated wide copy of the text that lives as long as this object.
class WideText {
 public:
  explicit WideText(const kpl::String& text) : m_text(text.toWide()) {}
  const wchar_t* get() const { return reinterpret_cast<const wchar_t*>(m_text.data()); }

 private:
  kpl::String m_text;
};

inline const wchar_t* wide(const kpl::wchar* text) { return reinterpret_cast<const wchar_t*>(text); }

inline kpl::String fromWide(const wchar_t* text, int length) {
  return kpl::String(reinterpret_cast<const kpl::wchar*>(text), static_cast<uintc>(length));
}

// The whole text of a window (a control's text or a window's title).
inline kpl::String windowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return kpl::String();
  std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, buffer.data(), length + 1);
  return fromWide(buffer.c_str(), copied);
}

// Copies the text, cut to fit, into a fixed field of a shell record.
template <std::size_t N>
void copyToField(wchar_t (&field)[N], const kpl::String& text) {
  const WideText source(text);
  lstrcpynW(field, source.get(), static_cast<int>(N));
}

}  // namespace ui::win32
