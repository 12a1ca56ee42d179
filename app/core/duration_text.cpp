/*
 * Writes a duration in the interface's language: Chinese is left to the base library, English is
 * put together part by part from days down to seconds.
 */
#include "duration_text.h"

#include <string>

#include "resources/text_catalogue.h"

namespace {

void appendPart(std::u16string& text, uintc count, const char16_t* unit) {
  if (count == 0) return;
  // Tests the text so far, so skipped zero parts leave no stray blank: "2 hours 5 seconds".
  if (!text.empty()) text += u' ';
  for (char c : std::to_string(count)) text += static_cast<char16_t>(c);
  text += u' ';
  text += unit;
  if (count != 1) text += u's';
}

}  // namespace

kpl::String durationText(const kpl::TimeCount& duration) {
  if (resources::language() == resources::Language::c_chinese) return duration.toStr();
  uintc days = 0;
  uintc hours = 0;
  uintc minutes = 0;
  uintc seconds = 0;
  duration.split(&days, &hours, &minutes, &seconds);
  std::u16string text;
  appendPart(text, days, u"day");
  appendPart(text, hours, u"hour");
  appendPart(text, minutes, u"minute");
  appendPart(text, seconds, u"second");
  // Nothing was appended when all four parts were zero.
  return kpl::String(text.empty() ? u"0 seconds" : text.c_str());
}
