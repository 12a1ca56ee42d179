#pragma once
// UTF-16 to UTF-8 for comparing the program's wide texts with X window
// titles, which travel as UTF-8.

#include <string>
#include <string_view>

namespace ui::x11 {

// Unpaired surrogates become U+FFFD, so the result is always valid UTF-8.
std::string toUtf8(std::u16string_view text);

}  // namespace ui::x11
