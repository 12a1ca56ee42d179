/*
 * Compares logText's result byte for byte with the expected UTF-8: line breaks at the end are
 * dropped, and each CR or LF inside the text becomes one space.
 */
#include "log_text.h"

#include <gtest/gtest.h>

namespace {

TEST(LogText, GivesUtf8OnOneLine) {
  const struct {
    kpl::String text;
    const char* line;
  } cases[] = {
      {kpl::String(u"/home/\u00e9l\u00e8ve/\u4e2d.xml"), "/home/\xc3\xa9l\xc3\xa8ve/\xe4\xb8\xad.xml"},
      {kpl::String("narrow"), "narrow"},
      {kpl::String(u"line[1],pos[2]:format err\n"), "line[1],pos[2]:format err"},
      {kpl::String(u"two\r\nlines\r\n\r\n"), "two  lines"},
      {kpl::String(u"\n"), ""},
      {kpl::String(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(logText(c.text), c.line);
}

}  // namespace
