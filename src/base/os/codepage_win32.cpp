// The narrow code page on Windows is the system's ANSI code page (CP_ACP).
// Both directions are strict: text it cannot hold is refused, never replaced
// by a default character or a look-alike ("best fit").

#include <windows.h>

#include "codepage.h"

namespace kpl::os {

namespace {

// Windows 10 may run with UTF-8 as its ANSI code page.
bool isUtf8CodePage() { return ::GetACP() == CP_UTF8; }

}  // namespace

bool codePageToWide(const char* text, std::size_t length, std::u16string& wide) {
  wide.clear();
  if (length == 0) return true;
  const int size = static_cast<int>(length);
  const int units = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, size, nullptr, 0);
  if (units == 0) return false;
  wide.resize(static_cast<std::size_t>(units));
  return ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, size, reinterpret_cast<wchar_t*>(&wide[0]),
                               units) == units;
}

bool wideToCodePage(const wchar* text, std::size_t length, std::string& narrow) {
  narrow.clear();
  if (length == 0) return true;
  const auto* wide = reinterpret_cast<const wchar_t*>(text);
  const int size = static_cast<int>(length);
  // A UTF-8 code page takes neither flag nor default character: only an
  // unpaired surrogate can fail there.
  const bool utf8 = isUtf8CodePage();
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* defaultUsed = utf8 ? nullptr : &usedDefault;
  const int bytes = ::WideCharToMultiByte(CP_ACP, flags, wide, size, nullptr, 0, nullptr, defaultUsed);
  if (bytes == 0 || usedDefault) return false;
  narrow.resize(static_cast<std::size_t>(bytes));
  const int written =
      ::WideCharToMultiByte(CP_ACP, flags, wide, size, &narrow[0], bytes, nullptr, defaultUsed);
  if (written != bytes || usedDefault) {
    narrow.clear();
    return false;
  }
  return true;
}

}  // namespace kpl::os
