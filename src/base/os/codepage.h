#pragma once
// The system's narrow code page (on POSIX the charset of the current locale)
// to UTF-16 and back. Both refuse, returning false, on text the code page
// cannot represent.

#include <cstddef>
#include <string>

#include "kpl/types_kpl.h"

namespace kpl {
namespace os {

bool codePageToWide(const char* text, std::size_t length, std::u16string& wide);
bool wideToCodePage(const wchar* text, std::size_t length, std::string& narrow);

}  // namespace os
}  // namespace kpl
