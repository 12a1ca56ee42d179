/*
 * Wide text is converted to UTF-8 first, then trimmed before inner breaks are replaced: "a\r\nb\n"
 * gives "a", two spaces, "b".
 */
#include "log_text.h"

#include <algorithm>

std::string logText(const kpl::String& text) {
  const kpl::String utf8 = text.isWide() ? kpl::StringC::wstrToUtf8(text) : text;
  std::string line(utf8.narrowData(), utf8.length());
  auto isLineEnd = [](char c) { return c == '\n' || c == '\r'; };
  while (!line.empty() && isLineEnd(line.back())) line.pop_back();
  std::replace_if(line.begin(), line.end(), isLineEnd, ' ');
  return line;
}
