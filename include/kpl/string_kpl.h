#pragma once
// kpl::String: a handle to a reference-counted, copy-on-write buffer of narrow
// (1-byte) or wide (UTF-16, kpl::wchar) elements, always terminated by one 0
// element. Copying a handle shares the buffer (one atomic increment); every
// modifying operation first makes the buffer private to its handle.
//
// The buffer is one heap block: a 20-byte header of five uint32 fields
// (element size, length, capacity, refer, flags) followed by capacity + 1
// elements. data() points at the first element, right after the header.
//
// Positions and counts are uintc; String::npos (uintc(-1)) means "measure up
// to the terminator" for counts, "to the end" for lengths and "not found" for
// search results.
//
// Texts handed in are typed: a const char* text is narrow, a const wchar* text
// is wide, each measured by its own element size. When the kind of the text
// differs from the kind of the string, each element is converted by value
// (a narrow string keeps the low byte of a wide element).
//
// kpl::StringC holds the stateless conversions (ANSI code page, UTF-8),
// printf-style formatting and number reading.

#include <cstdarg>
#include <cstdint>

#include "kpl/compiler_kpl.h"
#include "kpl/types_kpl.h"

namespace kpl {

struct StringHeader;  // the buffer header; its layout is private to the string code

class String {
 public:
  static constexpr uintc npos = static_cast<uintc>(-1);

  // An empty wide string (it owns a buffer of capacity 8).
  String();
  // Wide text; length npos measures up to the terminator; null gives the empty wide string.
  String(const wchar* text, uintc length = npos);  // NOLINT: implicit on purpose, like a literal
  // Narrow text (element size 1), measured byte-wise when length is npos.
  explicit String(const char* text, uintc length = npos);
  // Raw elements of the given size (1 or less: narrow, above 1: wide).
  String(const void* text, uintc elemSize, uintc length);
  // count copies of ch (its low byte for a narrow string).
  String(uintc count, wchar ch, uintc elemSize = 2);

  String(const String& other);
  String& operator=(const String& other);
  String& operator=(const wchar* text);
  ~String();

  void swap(String& other) noexcept;

  // Replaces the content with count elements of text (npos: measure); null text gives empty content.
  void assign(const wchar* text, uintc count = npos);
  void assign(const char* text, uintc count = npos);
  // Makes the string the single character ch.
  void assign(wchar ch);

  uintc length() const;
  bool isEmpty() const;
  // 1 for narrow, 2 for wide.
  uintc elementSize() const;
  bool isWide() const { return elementSize() > 1; }
  // This text as a wide string: shared when it is wide already, else widened
  // element by element (no code page is involved).
  String toWide() const;

  // The terminated elements. data() is for wide strings, narrowData() for narrow ones.
  const wchar* data() const { return static_cast<const wchar*>(m_data); }
  const char* narrowData() const { return static_cast<const char*>(m_data); }
  const void* rawData() const { return m_data; }
  // Element pos by value, pos up to length() (that element is the terminator 0).
  wchar operator[](uintc pos) const;

  void append(const wchar* text, uintc count = npos);
  void append(const char* text, uintc count = npos);
  void append(const String& other);
  String& operator+=(wchar ch);
  String& operator+=(const wchar* text);
  String& operator+=(const String& other);

  // Position of count units of text (npos: measure) at or after start, or npos.
  uintc find(const wchar* text, uintc start = 0, uintc count = npos) const;
  uintc find(wchar ch, uintc start = 0) const;
  // Highest position at or before start (npos: from the end) of count units of text, or npos.
  uintc rfind(const wchar* text, uintc start = npos, uintc count = npos) const;
  uintc rfind(wchar ch, uintc start = npos) const;

  // -1, 0 or 1 comparing element values as unsigned numbers (exact, case-sensitive).
  int compare(const wchar* text) const;
  int compare(const String& other) const;

  // New wide strings: count units from start (npos or past the end: to the end), the last n units.
  String mid(uintc start, uintc count = npos) const;
  String right(uintc n) const;

  // pos must be below the length, else an assertion is reported and nothing changes.
  void replace(uintc pos, uintc count, const wchar* text);
  void erase(uintc pos, uintc count = npos);
  // Replaces every non-overlapping occurrence of search, left to right; inserted text is not searched.
  void replaceAll(const wchar* search, const wchar* replacement);
  void replaceAll(const String& search, const String& replacement);

  // Length 0; the element size and the capacity stay.
  void clear();
  // count copies of ch (its low byte for a narrow string).
  void fill(wchar ch, uintc count);

  // Replaces the content with printf-style output. Arguments may point into this string.
  // Wide patterns: %s / %ls take const wchar*, %hs / %S a narrow const char*, %c a wchar.
  void format(const wchar* pattern, ...);
  void format(const char* pattern, ...) KPL_PRINTF_FORMAT(2, 3);

 private:
  StringHeader* header() const;
  // Makes the buffer private for a new length n; keep says whether old content stays.
  void makePrivate(uintc n, bool keep);
  void release();
  void adopt(const String& other);
  // Replaces elements [pos, pos+count) by n elements of text (of textSize bytes each).
  void splice(uintc pos, uintc count, const void* text, uintc textSize, uintc n);
  bool pointsInside(const void* p) const;

  void* m_data;
};

String operator+(const wchar* text, const String& s);
String operator+(const String& s, const wchar* text);
String operator+(const String& s, const char* text);
String operator+(const String& a, const String& b);

// Equal when the lengths and all element values are equal.
bool operator==(const String& a, const String& b);
bool operator==(const String& a, const wchar* b);
bool operator==(const wchar* a, const String& b);
bool operator!=(const String& a, const String& b);
bool operator!=(const String& a, const wchar* b);
bool operator!=(const wchar* a, const String& b);
// Orders by compare(), so strings can key ordered containers.
bool operator<(const String& a, const String& b);

class StringC {
 public:
  // Narrow text in the system's ANSI code page (on POSIX: the charset of the current
  // locale) to wide and back. A refused conversion gives the empty result and one log line.
  // A string that is already of the target kind is returned as it is (shared).
  static String strToWStr(const String& narrow);
  static String strToWStr(const char* narrow, uintc length = String::npos);
  static String wstrToStr(const String& wide);

  // UTF-16 to UTF-8 (no byte order mark); a lone surrogate becomes U+FFFD.
  static String wstrToUtf8(const String& wide);
  // UTF-8 to UTF-16; malformed or truncated input gives the empty wide string.
  static String utf8ToWStr(const String& utf8);
  static String utf8ToWStr(const char* utf8, uintc length = String::npos);

  // A new string from a printf-style pattern: wide result for a wide pattern, narrow for narrow.
  static String formatV(const wchar* pattern, va_list args);
  static String formatV(const char* pattern, va_list args);
  static String format(const wchar* pattern, ...);

  // The number written by the leading decimal digits (wrapping 32-bit arithmetic); 0 if none.
  static uintc strToUInt(const String& wide);
};

// value in radix 10 ("%u") or 16 ("%02x"); any other radix gives the empty string.
String numToStr(uintc value, uintc radix = 10);

// Wide atoi rules: leading blanks, optional sign, decimal digits; 0 when there are none.
// Values beyond the 32-bit range are clamped to INT32_MIN / INT32_MAX.
std::int32_t strToInt(const String& wide);

// Cuts s in place at the first (fromFront) or last occurrence of ch: from the front the text
// after ch remains, otherwise the text before it; ch itself stays unless drop is set.
// Unchanged when ch does not occur.
void cutAtChar(String& s, wchar ch, bool fromFront, bool drop);

}  // namespace kpl
