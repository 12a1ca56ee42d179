#include "format_kpl.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

namespace kpl {
namespace fmt {

namespace {

// va_list may be an array type; a struct lets helpers share one argument cursor.
struct Args {
  va_list ap;
};

// Counts what it is given and keeps what fits into the caller's buffer.
class Output {
 public:
  Output(wchar* buffer, std::size_t limit) : m_buffer(buffer), m_limit(limit) {}

  void put(wchar unit) {
    if (m_count < m_limit) m_buffer[m_count] = unit;
    ++m_count;
  }
  void put(const std::u16string& text) {
    for (wchar unit : text) put(unit);
  }
  void pad(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) put(u' ');
  }
  bool overflowed() const { return m_count > m_limit; }

  std::ptrdiff_t finish() const {
    if (overflowed()) return kDidNotFit;
    if (m_count < m_limit) m_buffer[m_count] = 0;
    return static_cast<std::ptrdiff_t>(m_count);
  }

 private:
  wchar* m_buffer;
  std::size_t m_limit;
  std::size_t m_count = 0;
};

// One conversion specification, as written after '%'.
struct Spec {
  std::string flags;
  int width = -1;
  bool widthFromArgument = false;
  int precision = -1;
  bool precisionFromArgument = false;
  std::string length;
  char conversion = 0;

  bool has(char flag) const { return flags.find(flag) != std::string::npos; }
  bool leftAligned() const { return has('-'); }

  // The same conversion for snprintf, with '*' already resolved.
  std::string narrow() const {
    std::string text = "%" + flags;
    if (width >= 0) text += std::to_string(width);
    if (precision >= 0) text += "." + std::to_string(precision);
    return text + length + conversion;
  }
};

bool isDigit(wchar c) { return c >= u'0' && c <= u'9'; }

bool isOneOf(char c, const char* set) { return c != 0 && std::strchr(set, c) != c_null; }

// Digits as a number; beyond INT_MAX it stays INT_MAX, which no cap lets through.
int readNumber(const wchar*& p) {
  int value = 0;
  while (isDigit(*p)) {
    const int digit = *p++ - u'0';
    value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
  }
  return value;
}

// Parses flags, width, precision, length and conversion from p (just after
// '%') without reading any argument; the position after the conversion, or
// null when the pattern ends first.
const wchar* parseSpec(const wchar* p, Spec& spec) {
  while (*p < 0x80 && isOneOf(static_cast<char>(*p), "-+ #0'")) spec.flags += static_cast<char>(*p++);
  if (*p == u'*') {
    ++p;
    spec.widthFromArgument = true;
  } else if (isDigit(*p)) {
    spec.width = readNumber(p);
  }
  if (*p == u'.') {
    ++p;
    if (*p == u'*') {
      ++p;
      spec.precisionFromArgument = true;
    } else {
      spec.precision = readNumber(p);  // no digits: 0
    }
  }
  if (*p == u'h' || *p == u'l') {
    spec.length += static_cast<char>(*p);
    if (*++p == spec.length[0]) spec.length += static_cast<char>(*p++);
  } else if (*p == u'j' || *p == u'z' || *p == u't' || *p == u'L') {
    spec.length += static_cast<char>(*p++);
  }
  if (*p == 0) return c_null;
  spec.conversion = *p < 0x80 ? static_cast<char>(*p) : '?';
  return p + 1;
}

bool lengthIsOneOf(const std::string& length, std::initializer_list<const char*> lengths) {
  for (const char* allowed : lengths) {
    if (length == allowed) return true;
  }
  return false;
}

// Whether the C library takes the length and flags with the conversion (with
// this formatter's h for narrow text, and S and C), precision only where it
// means something, and %n and %% bare.
bool isAccepted(const Spec& spec) {
  const char c = spec.conversion;
  const bool hasPrecision = spec.precision >= 0 || spec.precisionFromArgument;
  const bool hasWidth = spec.width >= 0 || spec.widthFromArgument;
  const bool integerLength = lengthIsOneOf(spec.length, {"", "hh", "h", "l", "ll", "j", "z", "t"});
  const bool bare = spec.flags.empty() && !hasWidth && !hasPrecision;
  if (c == '%') return bare && spec.length.empty();
  if (c == 'n') return bare && integerLength;
  bool lengthFits = false;
  if (isOneOf(c, "diouxX")) {
    lengthFits = integerLength;
  } else if (isOneOf(c, "fFeEgGaA")) {
    lengthFits = lengthIsOneOf(spec.length, {"", "l", "L"});
  } else if (isOneOf(c, "cs")) {
    lengthFits = lengthIsOneOf(spec.length, {"", "h", "l"});
  } else if (isOneOf(c, "SCp")) {
    lengthFits = spec.length.empty();
  }
  if (!lengthFits) return false;
  if (hasPrecision && isOneOf(c, "cCp")) return false;
  if (spec.has('#') && isOneOf(c, "diucsCSp")) return false;
  if (spec.has('0') && isOneOf(c, "csCSp")) return false;
  if (spec.has('\'') && !isOneOf(c, "diufFgG")) return false;
  return spec.width <= c_maxField && spec.precision <= c_maxField;
}

// Reads the '*' width and precision arguments, as C does: a negative width is
// a left-aligned one, a negative precision none. false when one is above the cap.
bool takeFieldArguments(Spec& spec, Args& args) {
  if (spec.widthFromArgument) {
    const int width = va_arg(args.ap, int);
    if (width < -c_maxField || width > c_maxField) return false;
    if (width < 0) spec.flags += '-';
    spec.width = width < 0 ? -width : width;
  }
  if (spec.precisionFromArgument) {
    const int precision = va_arg(args.ap, int);
    if (precision > c_maxField) return false;
    spec.precision = precision < 0 ? -1 : precision;
  }
  return true;
}

template <typename T>
bool emitNumber(Output& out, const Spec& spec, T value) {
  const std::string pattern = spec.narrow();
  char local[128];
  const int n = std::snprintf(local, sizeof local, pattern.c_str(), value);
  if (n < 0) return false;
  const char* text = local;
  std::vector<char> large;
  if (static_cast<std::size_t>(n) >= sizeof local) {
    large.resize(static_cast<std::size_t>(n) + 1);
    std::snprintf(large.data(), large.size(), pattern.c_str(), value);
    text = large.data();
  }
  for (int i = 0; i < n; ++i) out.put(static_cast<unsigned char>(text[i]));
  return true;
}

bool emitSigned(Output& out, const Spec& spec, Args& args) {
  const std::string& l = spec.length;
  if (l == "l") return emitNumber(out, spec, va_arg(args.ap, long));
  if (l == "ll") return emitNumber(out, spec, va_arg(args.ap, long long));
  if (l == "z") return emitNumber(out, spec, va_arg(args.ap, std::make_signed_t<std::size_t>));
  if (l == "j") return emitNumber(out, spec, va_arg(args.ap, std::intmax_t));
  if (l == "t") return emitNumber(out, spec, va_arg(args.ap, std::ptrdiff_t));
  return emitNumber(out, spec, va_arg(args.ap, int));  // hh and h arrive promoted to int
}

bool emitUnsigned(Output& out, const Spec& spec, Args& args) {
  const std::string& l = spec.length;
  if (l == "l") return emitNumber(out, spec, va_arg(args.ap, unsigned long));
  if (l == "ll") return emitNumber(out, spec, va_arg(args.ap, unsigned long long));
  if (l == "z") return emitNumber(out, spec, va_arg(args.ap, std::size_t));
  if (l == "j") return emitNumber(out, spec, va_arg(args.ap, std::uintmax_t));
  if (l == "t") return emitNumber(out, spec, va_arg(args.ap, std::make_unsigned_t<std::ptrdiff_t>));
  return emitNumber(out, spec, va_arg(args.ap, unsigned int));
}

bool emitFloating(Output& out, const Spec& spec, Args& args) {
  if (spec.length == "L") return emitNumber(out, spec, va_arg(args.ap, long double));
  return emitNumber(out, spec, va_arg(args.ap, double));
}

void appendCodePoint(std::u16string& text, char32_t c) {
  if (c > 0xFFFF && c <= 0x10FFFF) {
    c -= 0x10000;
    text += static_cast<wchar>(0xD800 + (c >> 10));
    text += static_cast<wchar>(0xDC00 + (c & 0x3FF));
  } else if (c > 0x10FFFF) {
    text += u'\uFFFD';
  } else {
    text += static_cast<wchar>(c);
  }
}

// Narrow text in the locale's charset; an undecodable byte becomes U+FFFD.
std::u16string widenNarrow(const char* s, std::size_t maxBytes) {
  std::u16string text;
  std::mbstate_t state{};
  std::size_t i = 0;
  while (i < maxBytes && s[i] != 0) {
    wchar_t c = 0;
    const std::size_t used = std::mbrtowc(&c, s + i, maxBytes - i, &state);
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2) || used == 0) {
      text += u'\uFFFD';
      state = std::mbstate_t{};
      ++i;
      continue;
    }
    appendCodePoint(text, static_cast<char32_t>(c));
    i += used;
  }
  return text;
}

void emitPadded(Output& out, const Spec& spec, const std::u16string& text) {
  const std::size_t width = spec.width > 0 ? static_cast<std::size_t>(spec.width) : 0;
  const std::size_t padding = width > text.size() ? width - text.size() : 0;
  if (!spec.leftAligned()) out.pad(padding);
  out.put(text);
  if (spec.leftAligned()) out.pad(padding);
}

void emitString(Output& out, const Spec& spec, Args& args, bool narrow) {
  const std::size_t limit = spec.precision >= 0 ? static_cast<std::size_t>(spec.precision) : SIZE_MAX;
  std::u16string text;
  if (narrow) {
    const char* s = va_arg(args.ap, const char*);
    text = widenNarrow(s != c_null ? s : "(null)", limit);
  } else {
    const wchar* s = va_arg(args.ap, const wchar*);
    if (s == c_null) s = u"(null)";
    for (std::size_t i = 0; i < limit && s[i] != 0; ++i) text += s[i];
  }
  emitPadded(out, spec, text);
}

void emitChar(Output& out, const Spec& spec, Args& args, bool narrow) {
  const int value = va_arg(args.ap, int);
  const wchar unit =
      narrow ? static_cast<wchar>(static_cast<unsigned char>(value)) : static_cast<wchar>(value);
  emitPadded(out, spec, std::u16string(1, unit));
}

// Emits one accepted conversion; false when snprintf fails on it.
bool emitConversion(Output& out, const Spec& spec, Args& args) {
  switch (spec.conversion) {
    case 'd':
    case 'i':
      return emitSigned(out, spec, args);
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      return emitUnsigned(out, spec, args);
    case 'p':
      return emitNumber(out, spec, va_arg(args.ap, void*));
    case 's':
      emitString(out, spec, args, spec.length == "h");
      return true;
    case 'S':
      emitString(out, spec, args, true);
      return true;
    case 'c':
      emitChar(out, spec, args, spec.length == "h");
      return true;
    case 'C':
      emitChar(out, spec, args, true);
      return true;
    case 'n':
      static_cast<void>(va_arg(args.ap, void*));  // never written: a pattern must not store through it
      return true;
    case '%':
      out.put(u'%');
      return true;
    default:  // isAccepted lets nothing else through than floating point
      return emitFloating(out, spec, args);
  }
}

}  // namespace

std::ptrdiff_t formatWide(wchar* buffer, std::size_t limit, const wchar* pattern, va_list args) {
  Output out(buffer, limit);
  Args cursor;
  va_copy(cursor.ap, args);
  bool ok = true;
  const wchar* p = pattern;
  while (ok && *p != 0 && !out.overflowed()) {
    if (*p != u'%') {
      out.put(*p++);
      continue;
    }
    Spec spec;
    p = parseSpec(p + 1, spec);
    // A directive the C library would not take ends the output: reading on
    // would take its arguments for the wrong types.
    if (p == c_null || !isAccepted(spec) || !takeFieldArguments(spec, cursor)) break;
    ok = emitConversion(out, spec, cursor);
  }
  va_end(cursor.ap);
  return ok ? out.finish() : kFailed;
}

std::ptrdiff_t formatNarrow(char* buffer, std::size_t limit, const char* pattern, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(buffer, limit + 1, pattern, copy);
  va_end(copy);
  if (n < 0) return kFailed;
  if (static_cast<std::size_t>(n) > limit) return kDidNotFit;
  return n;
}

}  // namespace fmt
}  // namespace kpl
