/*
 * Converts strings between code page, UTF-8 and UTF-16 text, formats them, and turns numbers into
 * text and back. A String holds either bytes (narrow) or UTF-16 units (wide), and a conversion
 * returns its argument unchanged when it already has the wanted width. Conversions build their
 * output in a standard string and copy it into a String at the end, so a failure yields an empty
 * result rather than a partial one. The code page conversions stop at the first zero and log
 * failures; the UTF-8 ones carry embedded zeros through and fail silently.
 */
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "format_kpl.h"
#include "kpl/log_kpl.h"
#include "kpl/string_kpl.h"
#include "os/codepage.h"

namespace kpl {

namespace {

String narrowString(const std::string& bytes) {
  return String(bytes.data(), static_cast<uintc>(bytes.size()));
}

String wideString(const std::u16string& units) {
  return String(units.data(), static_cast<uintc>(units.size()));
}

uintc measured(const char* text, uintc length) {
  // npos stands for "up to the terminator"; with an explicit length the text need not be
  // terminated.
  return length == String::npos ? static_cast<uintc>(std::char_traits<char>::length(text)) : length;
}

// The code page conversions take their text up to its terminator, so an
// embedded zero ends the text there.
template <typename Char>
uintc toTerminator(const Char* text, uintc length) {
  const Char* zero = std::char_traits<Char>::find(text, length, Char(0));
  return zero != c_null ? static_cast<uintc>(zero - text) : length;
}

bool isHighSurrogate(uintc u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(uintc u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Writes the shortest form for c, which must not exceed U+10FFFF. U+20AC takes the three-byte
// branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes UTF-8 into units; false on malformed input. Continuation bytes are only
// masked, not checked, but overlong forms, code points above U+10FFFF and the old
// five- and six-byte forms are refused.
bool decodeUtf8(const unsigned char* s, uintc length, std::u16string& out) {
  // No sequence yields more units than it has bytes, so length is enough room.
  out.reserve(length);
  uintc i = 0;
  while (i < length) {
    const unsigned b = s[i];
    if (b < 0x80) {
      out += static_cast<wchar>(b);
      i += 1;
    } else if ((b & 0xE0) == 0xC0) {
      // Compared as a remainder, so a sequence cut off at the end is refused before its missing
      // bytes are read.
      if (length - i < 2) return false;
      const unsigned c = ((b & 0x1F) << 6) | (s[i + 1] & 0x3F);
      // A smaller value would have fitted in one byte: C0 80 decodes to 0 and is refused as
      // overlong.
      if (c < 0x80) return false;
      out += static_cast<wchar>(c);
      i += 2;
    } else if ((b & 0xF0) == 0xE0) {
      if (length - i < 3) return false;
      const unsigned c = ((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      if (c < 0x800) return false;
      out += static_cast<wchar>(c);
      i += 3;
    } else if ((b & 0xF8) == 0xF0) {
      if (length - i < 4) return false;
      const unsigned c =
          ((b & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
      if (c < 0x10000 || c > 0x10FFFF) return false;
      // Splits the code point into a surrogate pair: F0 9F 98 80 is U+1F600, the offset is 0xF600,
      // and the units are D83D DE00.
      out += static_cast<wchar>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<wchar>(0xDC00 + ((c - 0x10000) & 0x3FF));
      i += 4;
    } else {
      // Reached by a continuation byte where a lead byte belongs, and by leads from F8 up.
      return false;
    }
  }
  return true;
}

// The retry loop both formatV forms share: 255 elements, then doubling until it fits.
template <typename Char, typename Formatter>
String formatLoop(const Char* pattern, va_list args, Formatter formatter) {
  if (pattern == c_null) return String(pattern, sizeof(Char), 0);
  for (std::size_t c = 255;; c *= 2) {
    std::unique_ptr<Char[]> buffer(new Char[c + 1]);
    // The formatter is told of c elements only; this extra one guarantees a terminator for the
    // String constructor, which measures up to zero.
    buffer[c] = 0;
    const std::ptrdiff_t n = formatter(buffer.get(), c, pattern, args);
    // Tested ahead of the general failure below, so that a lack of room leads to a larger buffer
    // and not to an empty result.
    if (n == fmt::kDidNotFit) continue;
    if (n < 0) return String(pattern, sizeof(Char), 0);
    return String(buffer.get(), sizeof(Char), String::npos);
  }
}

}  // namespace

String StringC::strToWStr(const String& narrow) {
  if (narrow.isWide()) return narrow;
  return strToWStr(narrow.narrowData(), narrow.length());
}

String StringC::strToWStr(const char* narrow, uintc length) {
  if (narrow == c_null) return String();
  length = toTerminator(narrow, measured(narrow, length));
  if (length == 0) return String();
  std::u16string wide;
  if (!os::codePageToWide(narrow, length, wide)) {
    writeLog("[%s]: ", "kpl::StringC::strToWStr");
    return String();
  }
  return wideString(wide);
}

String StringC::wstrToStr(const String& wide) {
  if (!wide.isWide()) return wide;
  std::string narrow;
  const uintc length = toTerminator(wide.data(), wide.length());
  // Returns an empty narrow string; a plain String() would be wide.
  if (length == 0) return narrowString(narrow);
  if (!os::wideToCodePage(wide.data(), length, narrow)) {
    writeLog("[%s]: ", "kpl::StringC::wstrToStr");
    // Drops whatever the failed conversion left behind, so the caller gets an empty narrow string.
    narrow.clear();
  }
  return narrowString(narrow);
}

String StringC::wstrToUtf8(const String& wide) {
  if (!wide.isWide()) return wide;
  const wchar* u = wide.data();
  const uintc n = wide.length();
  std::string out;
  out.reserve(n);
  for (uintc i = 0; i < n; ++i) {
    // The bound on i + 1 keeps a high surrogate at the very end from being paired with the
    // terminator. D83D DE00 combines to 0x10000 + 0xF400 + 0x200 = U+1F600.
    if (isHighSurrogate(u[i]) && i + 1 < n && isLowSurrogate(u[i + 1])) {
      appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u[i]) - 0xD800) << 10) + (u[i + 1] - 0xDC00));
      ++i;
    } else if (isHighSurrogate(u[i]) || isLowSurrogate(u[i])) {
      // A surrogate without its partner has no UTF-8 form, so the replacement character is written
      // as EF BF BD.
      appendUtf8(out, 0xFFFD);
    } else {
      appendUtf8(out, u[i]);
    }
  }
  return narrowString(out);
}

String StringC::utf8ToWStr(const String& utf8) {
  if (utf8.isWide()) return utf8;
  return utf8ToWStr(utf8.narrowData(), utf8.length());
}

String StringC::utf8ToWStr(const char* utf8, uintc length) {
  if (utf8 == c_null) return String();
  std::u16string wide;
  // One malformed sequence empties the whole result, so a caller that must tell failure from empty
  // input has to look at the input.
  if (!decodeUtf8(reinterpret_cast<const unsigned char*>(utf8), measured(utf8, length), wide))
    return String();
  return wideString(wide);
}

String StringC::formatV(const wchar* pattern, va_list args) {
  return formatLoop(pattern, args, fmt::formatWide);
}

String StringC::formatV(const char* pattern, va_list args) {
  return formatLoop(pattern, args, fmt::formatNarrow);
}

String StringC::format(const wchar* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  String text = formatV(pattern, args);
  va_end(args);
  return text;
}

// Reads leading decimal digits and stops at the first other character, so "12px" gives 12, while a
// leading space or sign gives 0. Values past 32 bits wrap modulo 2^32.
uintc StringC::strToUInt(const String& wide) {
  uintc value = 0;
  for (uintc i = 0; i < wide.length(); ++i) {
    const wchar c = wide[i];
    if (c < u'0' || c > u'9') break;
    value = value * 10 + (c - u'0');
  }
  return value;
}

String numToStr(uintc value, uintc radix) {
  // Radix 16 gives lowercase digits, at least two of them: 10 becomes "0a". A radix other than 10
  // or 16 gives an empty string.
  const char* pattern = radix == 10 ? "%u" : radix == 16 ? "%02x" : c_null;
  String text;
  if (pattern == c_null) return text;
  char digits[16];
  std::snprintf(digits, sizeof digits, pattern, value);
  text.assign(digits);
  return text;
}

std::int32_t strToInt(const String& wide) {
  const uintc n = wide.length();
  uintc i = 0;
  while (i < n && (wide[i] == u' ' || (wide[i] >= u'\t' && wide[i] <= u'\r'))) ++i;
  bool negative = false;
  // At most one sign is consumed; a second one ends the number, so "--5" gives 0.
  if (i < n && (wide[i] == u'+' || wide[i] == u'-')) negative = wide[i++] == u'-';
  // Magnitudes stop growing just past the 32-bit range, which the result clamps to.
  constexpr std::int64_t kBeyond = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (; i < n && wide[i] >= u'0' && wide[i] <= u'9'; ++i) {
    // One more digit may be added at the limit itself, which stays far inside 64 bits. For
    // "99999999999" the magnitude stops at 9999999999, the last digit is skipped, and the result
    // is 2147483647.
    if (magnitude <= kBeyond) magnitude = magnitude * 10 + (wide[i] - u'0');
  }
  // The negative range reaches one further than the positive one: -2147483648 is exact, while
  // +2147483648 becomes 2147483647.
  if (negative) return static_cast<std::int32_t>(-std::min(magnitude, kBeyond));
  return static_cast<std::int32_t>(std::min(magnitude, kBeyond - 1));
}

// Cuts s at the first ch, keeping what follows, or at the last ch, keeping what precedes; drop
// decides whether ch goes too. For "a/b/c" the front cuts give "/b/c" or, with drop, "b/c"; the
// back cuts give "a/b/" or "a/b". Without ch the string stays as it is.
void cutAtChar(String& s, wchar ch, bool fromFront, bool drop) {
  if (fromFront) {
    const uintc p = s.find(ch);
    if (p == String::npos) return;
    const uintc count = drop ? p + 1 : p;
    if (count > 0) s.erase(0, count);
    return;
  }
  const uintc p = s.rfind(ch);
  if (p == String::npos) return;
  const uintc from = drop ? p : p + 1;
  // When ch is the last character and is kept, nothing follows it, and erase would assert on a
  // position equal to the length.
  if (from < s.length()) s.erase(from);
}

}  // namespace kpl
