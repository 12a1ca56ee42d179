// Text forms of the time values: formatting, parsing and the duration text.

#include <string>

#include "kpl/log_kpl.h"
#include "kpl/time_kpl.h"
#include "os/os_kpl.h"

namespace kpl {

namespace {

// The longest formatted time, in UTF-16 units.
constexpr std::size_t c_formatLimit = 127;

// One conversion of a parse pattern: the field it fills and the number that
// the text's value is reduced by.
struct Conversion {
  wchar letter;
  int std::tm::*field;
  uintc offset;
};

constexpr Conversion c_conversions[] = {
    {u'Y', &std::tm::tm_year, 1900}, {u'm', &std::tm::tm_mon, 1}, {u'd', &std::tm::tm_mday, 0},
    {u'H', &std::tm::tm_hour, 0},    {u'M', &std::tm::tm_min, 0}, {u'S', &std::tm::tm_sec, 0},
};

const Conversion* findConversion(wchar letter) {
  for (const Conversion& conversion : c_conversions) {
    if (conversion.letter == letter) return &conversion;
  }
  return c_null;
}

// Consumes the run of decimal digits at text. The value wraps as unsigned
// 32-bit arithmetic does, so any length of digits is defined; no digit gives 0.
uintc readNumber(const wchar*& text) {
  uintc value = 0;
  for (; *text >= u'0' && *text <= u'9'; ++text) value = value * 10 + static_cast<uintc>(*text - u'0');
  return value;
}

}  // namespace

String TimeCount::toStr() const {
  uintc parts[4];
  split(&parts[0], &parts[1], &parts[2], &parts[3]);
  static const wchar* const c_units[] = {u" days,", u" hours,", u" minutes,", u" seconds"};
  String text;
  for (int i = 0; i < 4; ++i) {
    if (parts[i] == 0) continue;
    text += numToStr(parts[i]);
    text += c_units[i];
  }
  if (text.isEmpty()) return String(u"0 seconds");
  if (text[text.length() - 1] == u',') text.erase(text.length() - 1);
  return text;
}

String Time::format(const wchar* pattern) const {
  std::tm fields{};
  // The calendar conversions cover instants from the epoch on.
  if (m_property.dateTime < 0 || !os::localTime(m_property.dateTime, fields)) return String();
  const std::u16string text = os::formatTime(fields, pattern, c_formatLimit);
  return String(text.c_str(), static_cast<uintc>(text.size()));
}

String getCurTimeStr(const wchar* pattern) { return getCurTime().format(pattern); }

std::tm getTmFromStr(const wchar* text, const wchar* pattern) {
  std::tm fields{};
  while (*pattern != 0) {
    if (*pattern != u'%' || pattern[1] == u'%') {
      // A literal character, or "%%" standing for "%": the text must hold it.
      if (*text != *pattern) break;
      ++text;
      pattern += *pattern == u'%' ? 2 : 1;
      continue;
    }
    const Conversion* conversion = findConversion(pattern[1]);
    if (conversion == c_null) {
      writeLog("[ERR][%s]: ", "kpl::getTmFromStr");
      writeLog("can not understand %%%c", static_cast<int>(pattern[1] & 0xFF));
      break;
    }
    fields.*(conversion->field) = static_cast<int>(readNumber(text) - conversion->offset);
    pattern += 2;
  }
  return fields;
}

Time getTimeFromStr(const String& text, const wchar* pattern) {
  std::tm fields = getTmFromStr(StringC::strToWStr(text).data(), pattern);
  // The text carries no zone offset: let the C library decide whether daylight
  // saving time applies, so a formatted time reads back as the same instant.
  fields.tm_isdst = -1;
  const std::int64_t instant = os::makeLocalTime(fields);
  return Time(instant < 0 ? -1 : instant);
}

}  // namespace kpl
