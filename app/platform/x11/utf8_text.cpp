/*
 * Converts through kpl's string type and copies the result, by length, into a std::string.
 */
#include "utf8_text.h"

#include "kpl/string_kpl.h"

namespace ui::x11 {

std::string toUtf8(std::u16string_view text) {
  const kpl::String utf8 =
      kpl::StringC::wstrToUtf8(kpl::String(text.data(), static_cast<uintc>(text.size())));
  return std::string(utf8.narrowData(), utf8.length());
}

}  // namespace ui::x11
