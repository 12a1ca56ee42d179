// The narrow code page on POSIX: the charset of the C locale.

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "kpl/string_kpl.h"
#include "support/log_capture.h"

namespace {

using kpl::String;
using kpl::StringC;

std::u16string wide(const String& s) { return std::u16string(s.data(), s.length()); }
std::string bytes(const String& s) { return std::string(s.narrowData(), s.length()); }

// Runs a test in a given C locale and captures the log; restores both afterwards.
class CodePage : public ::testing::Test {
 protected:
  // A null name only queries the locale. The text is copied because a later setlocale call may
  // overwrite the returned string.
  void SetUp() override { m_savedLocale = std::setlocale(LC_ALL, nullptr); }
  void TearDown() override { std::setlocale(LC_ALL, m_savedLocale.c_str()); }
  // A failed ASSERT leaves only this helper, so the calling test still runs on, in the old locale.
  static void useLocale(const char* name) { ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name; }

  kpl_test::LogCapture m_log;

 private:
  std::string m_savedLocale;
};

TEST_F(CodePage, RoundTripInAUtf8Locale) {
  useLocale("C.UTF-8");
  // In UTF-8 the three Chinese characters take three bytes each, the accented letter two and the
  // last character four; in UTF-16 that last one becomes a surrogate pair.
  const std::string text = "Quillrest \xE5\xB7\xB2\xE5\xB7\xA5\xE4\xBD\x9C \xC3\xA9 \xF0\x9F\x98\x80";
  const String w = StringC::strToWStr(String(text.c_str()));
  EXPECT_EQ(wide(w), u"Quillrest 已工作 é \U0001F600");
  const String back = StringC::wstrToStr(w);
  EXPECT_EQ(back.elementSize(), 1u);
  EXPECT_EQ(bytes(back), text);
  EXPECT_TRUE(m_log.lines().empty());
}

// Like the platform's conversions measured to the terminator, both stop at the first zero.
TEST_F(CodePage, AnEmbeddedZeroEndsTheText) {
  useLocale("C.UTF-8");
  // The explicit length 5 carries the zero and "cd" into the String, so it is the conversion that
  // cuts the text to "ab".
  const String w = StringC::strToWStr(String("ab\0cd", 5));
  EXPECT_EQ(wide(w), u"ab");
  const String n = StringC::wstrToStr(String(u"\u00e9\0x", 3));
  EXPECT_EQ(bytes(n), "\xC3\xA9");
  EXPECT_TRUE(StringC::strToWStr(String("\0z", 2)).isEmpty());
  EXPECT_TRUE(m_log.lines().empty());
}

// An empty result still has the element type of its direction: wide from strToWStr, one byte from
// wstrToStr.
TEST_F(CodePage, EmptyInputsGiveEmptyResultsWithoutALogLine) {
  useLocale("C.UTF-8");
  EXPECT_TRUE(StringC::strToWStr(String("")).isEmpty());
  EXPECT_TRUE(StringC::strToWStr(String("")).isWide());
  const String narrowEmpty = StringC::wstrToStr(String());
  EXPECT_TRUE(narrowEmpty.isEmpty());
  EXPECT_EQ(narrowEmpty.elementSize(), 1u);
  EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(CodePage, RefusedConversionsGiveEmptyResultsAndOneLogLine) {
  useLocale("C");  // ASCII only
  // Byte 0xC3 is outside ASCII, and the whole text is refused: the valid "caf" before it is not
  // kept.
  const String w = StringC::strToWStr(String("caf\xC3\xA9"));
  EXPECT_TRUE(w.isEmpty());
  EXPECT_TRUE(w.isWide());
  const String n = StringC::wstrToStr(String(u"中文"));
  EXPECT_TRUE(n.isEmpty());
  EXPECT_EQ(n.elementSize(), 1u);
  useLocale("C.UTF-8");
  EXPECT_TRUE(StringC::strToWStr(String("bad \xFF byte")).isEmpty());
  // 0xD800 is a high surrogate without its low half, which UTF-8 cannot encode.
  EXPECT_TRUE(StringC::wstrToStr(String(std::u16string{u'a', 0xD800}.c_str())).isEmpty());
  // One line for each of the four refused calls, in call order.
  EXPECT_EQ(m_log.lines(),
            (std::vector<std::string>{
                "warning: [kpl::StringC::strToWStr]: ", "warning: [kpl::StringC::wstrToStr]: ",
                "warning: [kpl::StringC::strToWStr]: ", "warning: [kpl::StringC::wstrToStr]: "}));
}

}  // namespace
