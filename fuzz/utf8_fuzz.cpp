// Decodes arbitrary bytes as UTF-8 and checks that the text survives an
// encode and a decode. A lone surrogate is encoded as U+FFFD, so texts holding
// one come back with that character in its place.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kpl/string_kpl.h"

namespace {

bool isHigh(kpl::wchar unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(kpl::wchar unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The text as its encoding should give it back: each lone surrogate replaced by U+FFFD.
std::u16string expectedBack(const kpl::String& text) {
  std::u16string out;
  const kpl::wchar* units = text.data();
  for (uintc i = 0; i < text.length(); ++i) {
    if (isHigh(units[i]) && i + 1 < text.length() && isLow(units[i + 1])) {
      out += units[i];
      out += units[++i];
    } else if (isHigh(units[i]) || isLow(units[i])) {
      out += u'\uFFFD';
    } else {
      out += units[i];
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kpl::String wide =
      kpl::StringC::utf8ToWStr(reinterpret_cast<const char*>(data), static_cast<uintc>(size));
  const kpl::String back = kpl::StringC::utf8ToWStr(kpl::StringC::wstrToUtf8(wide));
  if (std::u16string(back.data(), back.length()) != expectedBack(wide)) std::abort();
  return 0;
}
