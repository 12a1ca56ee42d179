#pragma once
// The library's paths and texts are UTF-8 bytes; the Win32 calls take UTF-16.
// These convert at that boundary. Included by the Win32 files only.

#include <string>

namespace kpl::os {

// UTF-16 of UTF-8 bytes; malformed sequences become U+FFFD, as the system
// converts them.
std::wstring toWide(const std::string& utf8);

// UTF-8 of length UTF-16 units; lone surrogates become U+FFFD.
std::string toUtf8(const wchar_t* text, std::size_t length);
inline std::string toUtf8(const std::wstring& text) { return toUtf8(text.data(), text.size()); }

// errno's value for a Win32 error code, for callers that report errno.
int errnoOf(unsigned long error);

}  // namespace kpl::os
