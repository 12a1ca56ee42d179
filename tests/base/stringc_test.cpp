/*
 * Checks the conversions around the string type: UTF-8 in both directions, printf-like formatting,
 * numbers to and from text, and cutting a text at a character. Most tests run a table of inputs
 * through one function and compare the result unit by unit. For many numeric formats the expected
 * text is made by snprintf at run time, so the wide formatter is held to the C library the tests
 * run with. Refused format directives and malformed UTF-8 have tables of their own, because their
 * results are part of the contract too.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kpl/string_kpl.h"
#include "support/log_capture.h"

namespace {

using kpl::String;
using kpl::StringC;

std::u16string wide(const String& s) { return std::u16string(s.data(), s.length()); }
std::string bytes(const String& s) { return std::string(s.narrowData(), s.length()); }
// Widens byte by byte, which is right only for ASCII: where char is signed, a byte from 0x80 up
// would become a unit such as 0xFFE9.
std::u16string ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

struct Utf8Case {
  std::u16string units;
  std::string utf8;
};

// The rows sit on both sides of the limits where a sequence gets longer: 0x7F and 0x80, 0x7FF and
// 0x800, 0xFFFF and the pairs. A surrogate without its partner becomes EF BF BD, the replacement
// character U+FFFD. Some literals are split because a hex escape would swallow a following letter
// such as "b" as another digit.
TEST(Utf8, EncodeTable) {
  const Utf8Case cases[] = {
      {u"", ""},
      {u"\u007F", "\x7F"},
      {u"\u0080", "\xC2\x80"},
      {u"\u00E9", "\xC3\xA9"},
      {u"\u07FF", "\xDF\xBF"},
      {u"\u0800", "\xE0\xA0\x80"},
      {u"\u4E2D", "\xE4\xB8\xAD"},
      {u"\uFEFF", "\xEF\xBB\xBF"},
      {u"\uFFFF", "\xEF\xBF\xBF"},
      {u"a\U0001F600b",
       "a\xF0\x9F\x98\x80"
       "b"},  // a pair is one four-byte sequence
      {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {std::u16string{0xD83D, u'a'},
       "\xEF\xBF\xBD"
       "a"},                                                         // lone high surrogate
      {std::u16string{0xDE00}, "\xEF\xBF\xBD"},                      // lone low surrogate
      {std::u16string{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // pair in the wrong order
      {std::u16string{u'x', 0xD83D}, "x\xEF\xBF\xBD"},               // high surrogate at the end
  };
  for (const auto& c : cases) {
    const String utf8 = StringC::wstrToUtf8(String(c.units.data(), static_cast<uintc>(c.units.size())));
    EXPECT_EQ(utf8.elementSize(), 1u);
    EXPECT_EQ(bytes(utf8), c.utf8);
  }
}

// In the last row C3 gives 3 and 0x69 masked with 0x3F gives 0x29, so 3 * 64 + 0x29 = 0xE9. In the
// row before it, ED A0 BD decodes to the unit 0xD83D, and its partner follows the same way.
TEST(Utf8, DecodeTable) {
  const Utf8Case cases[] = {
      {u"", ""},
      {u"abc", "abc"},
      {u"\u00E9", "\xC3\xA9"},
      {u"\u4E2D", "\xE4\xB8\xAD"},
      {u"a中b",
       "a\xE4\xB8\xAD"
       "b"},
      {u"\uFEFFx", "\xEF\xBB\xBFx"},        // a byte order mark is an ordinary character
      {u"\U0001F600", "\xF0\x9F\x98\x80"},  // four bytes give a surrogate pair
      {u"\U00010000\U0010FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      {std::u16string{0xD83D, 0xDE00}, "\xED\xA0\xBD\xED\xB8\x80"},  // pairs written unit by unit still read
      {u"\u00E9", "\xC3\x69"},  // continuation bytes are masked, not checked
  };
  for (const auto& c : cases) {
    const String w = StringC::utf8ToWStr(String(c.utf8.data(), static_cast<uintc>(c.utf8.size())));
    EXPECT_TRUE(w.isWide());
    EXPECT_EQ(wide(w), c.units);
  }
}

// One bad sequence discards the whole result, so "ok" before a stray byte is lost as well.
// Overlong forms are refused although they have a value: C0 AF would give 0x2F, a slash. F4 90 80
// 80 would give 0x110000, the first value above the Unicode range.
TEST(Utf8, MalformedInputGivesTheEmptyString) {
  const std::string cases[] = {
      "\xC3",          // truncated two-byte
      "ab\xE4\xB8",    // truncated three-byte
      "\xF0\x9F\x98",  // truncated four-byte
      "\x80",          // lone continuation byte
      "ok\xBFok",      // continuation byte in the middle
      "\xFE",
      "\xFF",  // never valid
      "\xC0\xAF",
      "\xC1\xBF",                  // overlong two-byte
      "\xE0\x80\xAF",              // overlong three-byte
      "\xF0\x80\x80\xAF",          // overlong four-byte
      "\xF4\x90\x80\x80",          // above U+10FFFF
      "\xF8\x88\x80\x80\x80",      // five-byte form
      "\xFC\x84\x80\x80\x80\x80",  // six-byte form
  };
  for (const auto& c : cases) {
    const String w = StringC::utf8ToWStr(c.data(), static_cast<uintc>(c.size()));
    EXPECT_TRUE(w.isEmpty()) << "input of " << c.size() << " bytes";
    // Even the empty result of a failure is wide, so callers can use it like any other decoded
    // text.
    EXPECT_TRUE(w.isWide());
  }
}

TEST(Utf8, EveryCodePointSurvivesTheRoundTrip) {
  std::u16string all;
  // Goes through each value below 0x3000 and then takes steps of 61, which keeps the text short.
  // As 61 and 64 share no factor, the steps still run through all values of the last six bits.
  for (char32_t c = 1; c <= 0x10FFFF; c += (c < 0x3000 ? 1 : 61)) {
    // A lone surrogate is encoded as the replacement character and would not come back as itself.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (c < 0x10000) {
      all += static_cast<char16_t>(c);
    } else {
      // For 0x1F600 the offset is 0xF600: its upper bits 0x3D give 0xD83D, its lower ten bits
      // 0x200 give 0xDE00.
      all += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      all += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  const String original(all.data(), static_cast<uintc>(all.size()));
  EXPECT_EQ(wide(StringC::utf8ToWStr(StringC::wstrToUtf8(original))), all);
}

// A string that already has the target kind is shared, not copied, which the equal data pointers
// show. The kind is judged by the element size and not by the content.
TEST(Utf8, StringsAlreadyOfTheTargetKindPassThrough) {
  const String w(u"中");
  const String n("\xE4\xB8\xAD");
  EXPECT_EQ(StringC::utf8ToWStr(w).rawData(), w.rawData());
  EXPECT_EQ(StringC::wstrToUtf8(n).rawData(), n.rawData());
  // A bare char pointer is taken as UTF-8 bytes and decoded.
  EXPECT_EQ(wide(StringC::utf8ToWStr(n.narrowData())), u"中");
}

// Expected texts of numeric conversions come from the C library itself.
template <typename T>
std::u16string printed(const char* pattern, T value) {
  // With a null buffer and size 0, snprintf only returns the length needed. The extra byte is for
  // the terminator that the second call writes.
  std::string buffer(static_cast<std::size_t>(std::snprintf(nullptr, 0, pattern, value)) + 1, '\0');
  std::snprintf(buffer.data(), buffer.size(), pattern, value);
  // The terminator counts as an element of the std::string and would break the comparison.
  buffer.pop_back();
  return ascii(buffer);
}

// In a wide pattern %s and %c take wide arguments, while %hs, %S, %hc and %C take narrow ones.
// Short modifiers cut the value, so 65537 as %hd and 257 as %hhu both print 1. A negative width
// argument means left alignment: -3 with "z" gives "z" and two blanks.
TEST(WideFormat, ConversionTable) {
  const char* narrowText = "narrow";
  // Its address is printed by %p and also handed to %n, so any write would change the value
  // checked at the end.
  int stored = 12345;
  const struct {
    String actual;
    std::u16string expected;
  } cases[] = {
      {StringC::format(u"已工作:%s\n距离休息:%s", u"1 hours", u"2 minutes"),
       u"已工作:1 hours\n距离休息:2 minutes"},
      {StringC::format(u"%d|%5d|%-5d|%05d|%+d", 42, 42, 42, 42, 42), u"42|   42|42   |00042|+42"},
      {StringC::format(u"%i %u %x %X %o %#x", -7, 7u, 255u, 255u, 8u, 255u), u"-7 7 ff FF 10 0xff"},
      {StringC::format(u"%ld %lld %zu %hd %hhu", -5L, -6LL, std::size_t{7}, 65537, 257), u"-5 -6 7 1 1"},
      {StringC::format(u"%llu %jd", 18446744073709551615ULL, std::intmax_t{-9}), u"18446744073709551615 -9"},
      {StringC::format(u"%c%c|%hc|%C|%3c|%-3c|", u'中', u'a', 'A', 'B', u'b', u'c'), u"中a|A|B|  b|c  |"},
      {StringC::format(u"%s|%ls|%.2s|%5s|%-5s|", u"wide", u"ls", u"中文字", u"ab", u"cd"),
       u"wide|ls|中文|   ab|cd   |"},
      {StringC::format(u"%hs|%S|%.3hs", narrowText, narrowText, narrowText), u"narrow|narrow|nar"},
      {StringC::format(u"%*d|%-*d|%.*s|%*s", 4, 1, 3, 2, 1, u"xyz", -3, u"z"), u"   1|2  |x|z  "},
      {StringC::format(u"%.2f %e %g %10.3f", 3.14159, 1234.5, 0.0001, -2.5),
       printed("%.2f", 3.14159) + u" " + printed("%e", 1234.5) + u" " + printed("%g", 0.0001) + u" " +
           printed("%10.3f", -2.5)},
      {StringC::format(u"%Lf", 1.5L), printed("%Lf", 1.5L)},
      {StringC::format(u"%p", static_cast<void*>(&stored)), printed("%p", static_cast<void*>(&stored))},
      {StringC::format(u"100%% %s", static_cast<const char16_t*>(nullptr)), u"100% (null)"},
      {StringC::format(u"a%nb", &stored), u"ab"},
      {StringC::format(u"%s", u""), u""},
  };
  for (const auto& c : cases) EXPECT_EQ(wide(c.actual), c.expected);
  EXPECT_EQ(stored, 12345);  // %n never writes
}

// The same pattern, wide and narrow, gives what snprintf gives.
template <typename T, std::size_t count>
void expectLikeSnprintf(const char* const (&patterns)[count], T value) {
  for (const char* pattern : patterns) {
    // The temporary made by ascii lives to the end of the full expression, so its c_str() stays
    // valid during the call.
    EXPECT_EQ(wide(StringC::format(ascii(pattern).c_str(), value)), printed(pattern, value)) << pattern;
  }
}

// One value goes through a whole list as a variadic argument, so a list may only hold directives
// that read an argument of that size and class. Adding "%lld" to the int list would read past what
// was passed. The 4096 in some patterns is the largest width or precision accepted.
TEST(WideFormat, AcceptedFormsFollowSnprintf) {
  const char* const ints[] = {"%d",   "%i",  "%5d",  "%-5d|", "%05d",   "%+d",    "% d",     "%.3d",
                              "%.0d", "%'d", "%hhd", "%hd",   "%u",     "%hhu",   "%x",      "%#x",
                              "%#X",  "%#o", "%hhx", "%.d",   "%+ 07d", "%4096d", "%-#8.3x|"};
  expectLikeSnprintf(ints, -1234);
  // Zero has rules of its own in printf: "%.0d" prints no digit for it, and "%#x" leaves out the
  // prefix.
  expectLikeSnprintf(ints, 0);
  const char* const longs[] = {"%ld", "%lu", "%lx", "%-12ld|", "%+ld"};
  expectLikeSnprintf(longs, -7L);
  const char* const longLongs[] = {"%lld", "%llu", "%llX", "%020lld", "%'lld"};
  // The value does not fit into 32 bits, so a lost length modifier would show.
  expectLikeSnprintf(longLongs, -9000000000LL);
  const char* const sizes[] = {"%zu", "%zx", "%zd"};
  expectLikeSnprintf(sizes, std::size_t{12345});
  const char* const maxInts[] = {"%jd", "%ju", "%jx"};
  expectLikeSnprintf(maxInts, std::intmax_t{-42});
  const char* const differences[] = {"%td", "%tx"};
  expectLikeSnprintf(differences, std::ptrdiff_t{-3});
  const char* const doubles[] = {"%f",      "%F",   "%e",     "%E",       "%g",     "%G",  "%a",
                                 "%A",      "%.2f", "%lf",    "%+g",      "% f",    "%#g", "%#.0f",
                                 "%010.2f", "%'f",  "%10.3f", "%-10.1e|", "%.4096f"};
  expectLikeSnprintf(doubles, -1234.5678);
  const char* const longDoubles[] = {"%Lf", "%Le", "%Lg", "%La", "%12.4Lf"};
  expectLikeSnprintf(longDoubles, 1.5L);
  int object = 0;
  const char* const pointers[] = {"%p", "%20p", "%-20p|"};
  expectLikeSnprintf(pointers, static_cast<void*>(&object));
}

// A directive the C library does not take ends the output there; nothing
// after it is read, so no later conversion takes a wrong argument.
TEST(WideFormat, RefusedDirectivesEndTheOutput) {
  int stored = 0;
  // The text before the refused directive stays, so the last row ends as "1-two-". Skipping the
  // directive and going on would be dangerous: in "a%qd|%s" the %s would take the integer 5 for a
  // pointer. INT_MIN has its own row because it has no positive counterpart to turn into a
  // left-aligned width.
  const struct {
    const char* name;
    String actual;
    std::u16string expected;
  } cases[] = {
      {"L is for floating point only", StringC::format(u"a%Ld|%d", 5, 6), u"a"},
      {"q is no length modifier", StringC::format(u"a%qd|%s", 5LL, u"x"), u"a"},
      {"hh with floating point", StringC::format(u"a%hhf", 1.0), u"a"},
      {"L with a string", StringC::format(u"a%Ls", u"x"), u"a"},
      {"l with a pointer", StringC::format(u"a%lp", static_cast<void*>(&stored)), u"a"},
      {"two length modifiers", StringC::format(u"a%lhd", 1), u"a"},
      {"three l", StringC::format(u"a%llld", 1LL), u"a"},
      {"width above the cap", StringC::format(u"a%400000000s", u"x"), u"a"},
      {"width one above the cap", StringC::format(u"a%4097d", 1), u"a"},
      {"precision above the cap", StringC::format(u"a%.4097d", 1), u"a"},
      {"width argument above the cap", StringC::format(u"a%*d|%d", 4097, 1, 2), u"a"},
      {"most negative width argument", StringC::format(u"a%*d", INT_MIN, 1), u"a"},
      {"precision argument above the cap", StringC::format(u"a%.*f", 100000, 1.0), u"a"},
      {"positional argument", StringC::format(u"a%1$d", 1), u"a"},
      {"unknown conversion", StringC::format(u"a%y|%d", 1), u"a"},
      {"non-ASCII conversion", StringC::format(u"a%字|%d", 1), u"a"},
      {"cut off by the end", StringC::format(u"a%5"), u"a"},
      {"a lone percent sign at the end", StringC::format(u"a%"), u"a"},
      {"# with a decimal", StringC::format(u"a%#d", 1), u"a"},
      {"0 with a string", StringC::format(u"a%05s", u"x"), u"a"},
      {"precision with a character", StringC::format(u"a%.3c", u'x'), u"a"},
      {"grouping with hexadecimal", StringC::format(u"a%'x", 1u), u"a"},
      {"a width on %%", StringC::format(u"a%5%"), u"a"},
      {"a width on %n", StringC::format(u"a%5n", &stored), u"a"},
      {"after accepted ones", StringC::format(u"%d-%s-%Ld-%d", 1, u"two", 3, 4), u"1-two-"},
  };
  for (const auto& c : cases) EXPECT_EQ(wide(c.actual), c.expected) << c.name;
}

// The loop passes the lengths with text and again with padding, so the output must grow to its
// full size whether it comes from an argument or from a width.
TEST(WideFormat, RetriesUntilTheOutputFits) {
  const uintc lengths[] = {0, 1, 254, 255, 256, 300, 509, 510, 511, 2000};
  for (uintc n : lengths) {
    const std::u16string text(n, u'字');
    EXPECT_EQ(wide(StringC::format(u"%s", text.c_str())), text) << n;
    // A zero printed in width n fills n characters, but width 0 still prints the digit, hence at
    // least 1.
    EXPECT_EQ(wide(StringC::format(u"%*d", static_cast<int>(n), 0)).size(), std::max<uintc>(n, 1)) << n;
  }
}

// formatV takes a va_list, so this wrapper collects the arguments. The result is held in a
// variable because va_end must run before the return.
String narrowFormat(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  String s = StringC::formatV(pattern, args);
  va_end(args);
  return s;
}

// Unlike in the wide patterns, %s here takes char text, and the result is narrow.
TEST(NarrowFormat, FollowsVsnprintfAndRetries) {
  EXPECT_EQ(bytes(narrowFormat("%s=%d", "x", 5)), "x=5");
  EXPECT_EQ(narrowFormat("%d", 1).elementSize(), 1u);
  for (uintc n : {255u, 256u, 511u, 3000u}) {
    const std::string text(n, 'q');
    EXPECT_EQ(bytes(narrowFormat("%s", text.c_str())), text) << n;
  }
}

// Reads digits from the very first character and stops at the first other one, so a leading blank
// or sign gives 0. Too large values wrap modulo 2^32: 4294967297 gives 1.
TEST(Numbers, StrToUIntTable) {
  const struct {
    const char16_t* text;
    uintc expected;
  } cases[] = {
      {u"42abc", 42},
      {u"abc", 0},
      {u"", 0},
      {u"007", 7},
      {u" 5", 0},
      {u"-5", 0},
      {u"4294967295", 4294967295u},
      {u"4294967296", 0},
      {u"4294967297x", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(StringC::strToUInt(c.text), c.expected);
  // A narrow string is accepted as well as wide text.
  EXPECT_EQ(StringC::strToUInt(String("123")), 123u);
}

// Unlike strToUInt this one skips leading white space, takes one sign directly before the digits,
// and stops at the limits of the type where the other wraps.
TEST(Numbers, StrToIntTable) {
  const struct {
    const char16_t* text;
    // The lowest value is written as -2147483647 - 1 in the table, since 2147483648 alone does not
    // fit into a 32-bit int.
    std::int32_t expected;
  } cases[] = {
      {u"42", 42},
      {u"  -42x", -42},
      {u"+7", 7},
      {u"\t\n\v\f\r 12", 12},
      {u"abc", 0},
      {u"-", 0},
      {u"", 0},
      {u"- 5", 0},
      {u"2147483647", 2147483647},
      {u"2147483648", 2147483647},
      {u"99999999999999999999", 2147483647},
      {u"-2147483648", -2147483647 - 1},
      {u"-99999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(kpl::strToInt(c.text), c.expected);
}

// Hexadecimal output has at least two digits, so 5 gives "05", while decimal output is not padded.
// Radix 8 and 2 give an empty string.
TEST(Numbers, NumToStrTable) {
  const struct {
    uintc value, radix;
    const char16_t* expected;
  } cases[] = {
      {5, 16, u"05"}, {255, 10, u"255"},   {255, 16, u"ff"},
      {0, 10, u"0"},  {4096, 16, u"1000"}, {4294967295u, 10, u"4294967295"},
      {5, 8, u""},    {5, 2, u""},
  };
  for (const auto& c : cases) {
    const String s = kpl::numToStr(c.value, c.radix);
    EXPECT_EQ(wide(s), c.expected);
    EXPECT_TRUE(s.isWide());
  }
}

// From the front, the first occurrence counts and the text after it stays; otherwise the last
// occurrence counts and the text before it stays. The drop flag decides whether the character
// itself goes too, so "key=" cut from the front with drop leaves nothing. Without an occurrence
// the text is unchanged.
TEST(CutAtChar, Table) {
  const struct {
    const char16_t* text;
    char16_t ch;
    bool fromFront, drop;
    const char16_t* expected;
  } cases[] = {
      {u"C:\\dir\\prog.exe", u'\\', false, false, u"C:\\dir\\"},
      {u"C:\\dir\\prog.exe", u'\\', false, true, u"C:\\dir"},
      {u"C:\\dir\\prog.exe", u'\\', true, false, u"\\dir\\prog.exe"},
      {u"C:\\dir\\prog.exe", u'\\', true, true, u"dir\\prog.exe"},
      {u"C:\\dir\\prog.exe", u'/', true, true, u"C:\\dir\\prog.exe"},
      {u"dir\\", u'\\', false, false, u"dir\\"},
      {u"key=", u'=', true, true, u""},
      {u"=value", u'=', false, true, u""},
      {u"=value", u'=', true, false, u"=value"},
  };
  for (const auto& c : cases) {
    String s(c.text);
    kpl::cutAtChar(s, c.ch, c.fromFront, c.drop);
    EXPECT_EQ(wide(s), c.expected) << "front " << c.fromFront << " drop " << c.drop;
  }
}

}  // namespace
