// The narrow code page on Windows: the system's ANSI code page, whatever the
// C locale. The cases are those of Windows-1252, the code page of the
// English and Western European systems (and of Wine's default prefix).

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "kpl/string_kpl.h"
#include "support/log_capture.h"

namespace {

using kpl::String;
using kpl::StringC;

std::u16string wide(const String& s) { return std::u16string(s.data(), s.length()); }
std::string bytes(const String& s) { return std::string(s.narrowData(), s.length()); }

class AnsiCodePage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::GetACP() != 1252) GTEST_SKIP() << "the cases are of code page 1252, the system has " << ::GetACP();
  }

  kpl_test::LogCapture m_log;
};

TEST_F(AnsiCodePage, RoundTrip) {
  const std::string text = "caf\xE9 \x80 5";  // the euro sign is 0x80 in 1252
  const String w = StringC::strToWStr(String(text.c_str()));
  EXPECT_EQ(wide(w), u"café € 5");
  const String back = StringC::wstrToStr(w);
  EXPECT_EQ(back.elementSize(), 1u);
  EXPECT_EQ(bytes(back), text);
  EXPECT_TRUE(m_log.lines().empty());
}

// Characters the code page lacks are refused, also those the system would
// otherwise replace by a look-alike ("best fit": U+0101 by "a").
TEST_F(AnsiCodePage, RefusedConversionsGiveEmptyResultsAndOneLogLine) {
  for (const char16_t* text : {u"中文", u"\u0101", u"a\xD800"}) {
    const String n = StringC::wstrToStr(String(text));
    EXPECT_TRUE(n.isEmpty());
    EXPECT_EQ(n.elementSize(), 1u);
  }
  EXPECT_EQ(m_log.lines(), std::vector<std::string>(3, "warning: [kpl::StringC::wstrToStr]: "));
}

TEST_F(AnsiCodePage, EmptyInputsGiveEmptyResultsWithoutALogLine) {
  EXPECT_TRUE(StringC::strToWStr(String("")).isEmpty());
  EXPECT_TRUE(StringC::strToWStr(String("")).isWide());
  EXPECT_TRUE(StringC::wstrToStr(String()).isEmpty());
  EXPECT_TRUE(m_log.lines().empty());
}

}  // namespace
