/*
 * Checks a reference-counted string type from two sides: by the text its operations give, and by
 * the five header fields read straight from the memory in front of the elements. The fields show
 * what the text can't, such as which strings share a buffer and how far the capacity has grown.
 * Tests that provoke a failed assertion run in a fixture, which records the reports in a global
 * list and afterwards puts the former handler back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "kpl/assert_kpl.h"
#include "kpl/string_kpl.h"

namespace {

using kpl::String;
// As a count npos reaches to the end of the text, as an rfind start it means the last possible
// place, and as a result it means not found.
constexpr uintc npos = String::npos;

// The five header fields that lie right before the elements.
enum Field { kElemSize, kLength, kCapacity, kRefer, kFlags };

// Five fields of four bytes make the 20 bytes stepped back from the elements. The enumerator
// serves as the index, so the order of Field must match the order in memory. The const_cast lets a
// test overwrite a field too.
uintc* headerField(const String& s, Field f) {
  auto* header = static_cast<unsigned char*>(const_cast<void*>(s.rawData())) - 20;
  return reinterpret_cast<uintc*>(header) + f;
}
uintc field(const String& s, Field f) { return *headerField(s, f); }

// Built from the stored length and not from the terminator, so a wrong length shows up as a wrong
// text.
std::u16string wide(const String& s) { return std::u16string(s.data(), s.length()); }
std::string narrow(const String& s) { return std::string(s.narrowData(), s.length()); }

std::vector<std::string> g_asserts;
// Gives entries such as "0|string_kpl.cpp". The int argument is left out, so the expected texts
// need no number.
void captureAssert(const char* expression, const char* module, int) {
  g_asserts.push_back(std::string(expression) + "|" + module);
}

// Installs the capturing assertion handler for one test.
class AssertCapture : public ::testing::Test {
 protected:
  // The list outlives a single test, so reports from an earlier one must go before the handler can
  // add new ones.
  void SetUp() override {
    g_asserts.clear();
    m_previous = kpl::setAssertHandler(captureAssert);
  }
  // Runs after a failed expectation as well, so the capturing handler does not stay installed for
  // later tests.
  void TearDown() override { kpl::setAssertHandler(m_previous); }

 private:
  kpl::AssertHandler m_previous = nullptr;
};

// An empty string is wide and already has a buffer with capacity 8 and a count of 1, just like one
// with text.
TEST(StringLayout, HeaderFieldsOfNewStrings) {
  const String empty;
  const String narrowText("abc");
  const String wideText(u"中文");
  const struct {
    // A reference, because a String member would be a copy that shares the buffer, and the loop
    // would then read a count of 2.
    const String& s;
    uintc elemSize, length, capacity;
  } cases[] = {{empty, 2, 0, 8}, {narrowText, 1, 3, 8}, {wideText, 2, 2, 8}};
  for (const auto& c : cases) {
    EXPECT_EQ(field(c.s, kElemSize), c.elemSize);
    EXPECT_EQ(field(c.s, kLength), c.length);
    EXPECT_EQ(field(c.s, kCapacity), c.capacity);
    EXPECT_EQ(field(c.s, kRefer), 1u);
    EXPECT_EQ(field(c.s, kFlags), 0u);
  }
  EXPECT_EQ(narrowText.narrowData()[3], '\0');
  EXPECT_EQ(wideText.data()[2], u'\0');
}

// A newly built string has one to eight elements to spare: length 7 gives 0 + 8 = 8, length 8
// gives 8 + 8 = 16.
TEST(StringLayout, CapacityIsLengthRoundedDownToEightPlusEight) {
  const uintc cases[][2] = {{0, 8}, {1, 8}, {7, 8}, {8, 16}, {15, 16}, {16, 24}, {100, 104}};
  for (const auto& c : cases) {
    const String s(c[0], u'x');
    EXPECT_EQ(s.length(), c[0]);
    EXPECT_EQ(field(s, kCapacity), c[1]) << "length " << c[0];
  }
}

TEST(StringLayout, RawElementSizeAboveOneIsWide) {
  const char16_t units[] = u"ab";
  // The second argument is the element size: 7 counts as wide and is stored as 2, while the 0
  // below counts as narrow and is stored as 1. With npos as length the text is measured up to its
  // terminator.
  const String s(units, 7, npos);
  EXPECT_EQ(s.elementSize(), 2u);
  EXPECT_EQ(wide(s), u"ab");
  const String n("xyz", 0, 2);
  EXPECT_EQ(n.elementSize(), 1u);
  EXPECT_EQ(narrow(n), "xy");
}

// Growth depends on the length passing the capacity, so an appended string of length 8 still has
// capacity 8, unlike one built with that length. Lengths 9, 17 and 25 then give 16, 24 and 32 by
// the rounding rule.
TEST(StringGrowth, AppendsReallocateOnlyWhenPassingTheCapacity) {
  String s;
  std::vector<uintc> grewAtLength;
  uintc capacity = field(s, kCapacity);
  for (int i = 0; i < 25; ++i) {
    s += u'a';
    if (field(s, kCapacity) != capacity) {
      // Recorded after the append, hence 9 for the character that no longer fitted into 8.
      grewAtLength.push_back(s.length());
      capacity = field(s, kCapacity);
    }
  }
  EXPECT_EQ(grewAtLength, (std::vector<uintc>{9, 17, 25}));
  EXPECT_EQ(capacity, 32u);
  EXPECT_EQ(wide(s), std::u16string(25, u'a'));
}

// Length 20 gives capacity 16 + 8 = 24. Shortening an unshared string keeps its buffer, so later
// appends can use the room again.
TEST(StringGrowth, CapacityStaysWhenTheLengthFalls) {
  String s(20, u'z');
  s.erase(2);
  EXPECT_EQ(s.length(), 2u);
  EXPECT_EQ(field(s, kCapacity), 24u);
  s.clear();
  EXPECT_EQ(field(s, kCapacity), 24u);
  EXPECT_TRUE(s.isEmpty());
}

TEST(StringSharing, CopyThenAppendLeavesTheOriginalAndItsCount) {
  String a(u"abc");
  {
    String b = a;
    EXPECT_EQ(b.rawData(), a.rawData());
    EXPECT_EQ(field(a, kRefer), 2u);
    // The first change to a shared buffer gives b one of its own. It must also hand back its share
    // of the old one, which takes the count of a from 2 to 1.
    b += u'd';
    EXPECT_NE(b.rawData(), a.rawData());
    EXPECT_EQ(wide(a), u"abc");
    EXPECT_EQ(wide(b), u"abcd");
    EXPECT_EQ(field(a, kRefer), 1u);
    EXPECT_EQ(field(b, kRefer), 1u);
    // Leaving the scope destroys both b and c, but only c still holds the buffer of a, so the
    // count must fall by exactly one.
    String c = a;
    EXPECT_EQ(field(a, kRefer), 2u);
  }
  EXPECT_EQ(field(a, kRefer), 1u);
}

TEST(StringSharing, AssignmentSharesAndSelfAssignmentChangesNothing) {
  String a(u"one");
  String b(u"two");
  const void* bufferOfB = b.rawData();
  b = a;
  EXPECT_EQ(b.rawData(), a.rawData());
  EXPECT_EQ(field(a, kRefer), 2u);
  // Taking and releasing the same buffer must cancel out: the count is 2 before and after.
  b = b;
  EXPECT_EQ(field(a, kRefer), 2u);
  EXPECT_NE(b.rawData(), bufferOfB);
  b = u"three";
  EXPECT_EQ(wide(a), u"one");
  EXPECT_EQ(wide(b), u"three");
  EXPECT_EQ(field(a, kRefer), 1u);
}

// Every operation in the list has to turn "abc" into some other text, because the last check takes
// a changed text as proof that the operation did its work.
TEST(StringSharing, EveryModifyingOperationCopiesASharedBuffer) {
  const std::vector<void (*)(String&)> operations = {
      [](String& s) { s.append(u"x"); },     [](String& s) { s += u'x'; },
      [](String& s) { s.assign(u"x"); },     [](String& s) { s.replace(1, 1, u"x"); },
      [](String& s) { s.erase(1, 1); },      [](String& s) { s.replaceAll(u"b", u"x"); },
      [](String& s) { s.clear(); },          [](String& s) { s.fill(u'x', 2); },
      [](String& s) { s.format(u"%d", 1); },
  };
  for (auto operate : operations) {
    // Built anew for each operation, so that a wrong count left by one cannot spoil the check of
    // the next.
    const String original(u"abc");
    String copy = original;
    operate(copy);
    EXPECT_EQ(wide(original), u"abc");
    EXPECT_EQ(field(original, kRefer), 1u);
    EXPECT_NE(wide(copy), u"abc");
  }
}

// Each pass makes two copies and destroys them again, 400000 increments and as many decrements
// over the four threads. Lost updates from a count that is not atomic would leave something other
// than 1.
TEST(StringSharing, CountsStayExactUnderCopiesOnManyThreads) {
  const String shared(u"shared text");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&shared] {
      for (int i = 0; i < 50000; ++i) {
        String copy = shared;
        String second(copy);
      }
    });
  }
  // The header field is read without synchronization, so the threads must have ended before the
  // check.
  for (auto& t : threads) t.join();
  EXPECT_EQ(field(shared, kRefer), 1u);
}

// The count is set to its highest value by hand, since that many real copies are out of reach. One
// more holder would wrap it to 0, so the copy reports the assertion and takes a buffer of its own.
TEST_F(AssertCapture, ACountAtItsLimitIsReportedAndTheCopyIsPrivate) {
  const String s(u"limit");
  *headerField(s, kRefer) = 0xFFFFFFFFu;
  // The count goes back to 1 right after this copy, so that the destructor of s finds itself the
  // only holder.
  const String copy = s;
  *headerField(s, kRefer) = 1;
  // Compared character by character, so even the spacing inside the asserted expression matters.
  EXPECT_EQ(g_asserts, (std::vector<std::string>{"refer <uintc(-1)|string_kpl.cpp"}));
  EXPECT_NE(copy.rawData(), s.rawData());
  EXPECT_EQ(wide(copy), u"limit");
  EXPECT_EQ(field(copy, kRefer), 1u);
}

TEST(StringConstruct, LengthsNullTextsAndFill) {
  EXPECT_EQ(wide(String(u"abcdef", 3)), u"abc");
  EXPECT_EQ(wide(String(static_cast<const kpl::wchar*>(nullptr))), u"");
  // A null text gives an empty string, yet the pointer type still decides the kind: char makes it
  // narrow.
  EXPECT_EQ(String(static_cast<const char*>(nullptr)).elementSize(), 1u);
  EXPECT_EQ(wide(String(3, u'中')), u"中中中");
  // 0x0141 without its high byte is 0x41, which is 'A'. The last argument is the element size.
  const String narrowFill(3, u'\u0141', 1);  // a narrow string keeps the low byte
  EXPECT_EQ(narrow(narrowFill), "AAA");
}

TEST(StringModify, AssignAppendAndMixedKinds) {
  String s(u"old text");
  s.assign(u"new", 2);
  EXPECT_EQ(wide(s), u"ne");
  s.assign(u'Z');
  EXPECT_EQ(wide(s), u"Z");
  s.append("ab");  // narrow text into a wide string: by value
  s.append(u"中");
  s.append(String(u"!!"));
  s.append(static_cast<const kpl::wchar*>(nullptr), 3);  // no text: nothing to append
  EXPECT_EQ(wide(s), u"Zab中!!");

  String n("x");
  // 0x0142 is cut to 0x42, which is 'B'.
  n += u'\u0142';  // low byte of the character
  n.append(u"yz", 1);
  EXPECT_EQ(narrow(n), "xBy");
}

TEST(StringModify, AppendingTheStringsOwnTextSurvivesReallocation) {
  String s(u"12345678");  // length 8, capacity 16
  // The length of the source must be taken before copying, since the first copied element
  // overwrites the terminator that ends it. The result of 16 elements just fits the capacity.
  s.append(s.data());
  // Now 16 + 4 = 20 passes the capacity of 16, so the source lies in the buffer being replaced,
  // which has to live until its text is copied.
  s.append(s.data() + 4, 4);
  s.append(s);
  EXPECT_EQ(wide(s),
            u"12345678123456785678"
            u"12345678123456785678");
  // Index 10 is the '3' of the second run, so source and target are parts of the same buffer.
  s.assign(s.data() + 10, 3);
  EXPECT_EQ(wide(s), u"345");
}

// The position must lie inside the text, while the count may run past the end and is cut there:
// position 4 with count 99 removes the two elements left of "abcdef".
struct ReplaceCase {
  const char16_t* text;
  uintc pos, count;
  const char16_t* replacement;
  const char16_t* expected;
};

TEST(StringModify, ReplaceTable) {
  const ReplaceCase cases[] = {
      {u"abcdef", 0, 1, u"X", u"Xbcdef"},
      {u"abcdef", 1, 4, u"X", u"aXf"},
      {u"abcdef", 2, 0, u"XYZ", u"abXYZcdef"},
      {u"abcdef", 4, 99, u"XY", u"abcdXY"},
      {u"abcdef", 5, npos, u"", u"abcde"},
      {u"abc", 1, 1, u"a much longer text", u"aa much longer textc"},
      {u"a", 0, 1, u"", u""},
  };
  for (const auto& c : cases) {
    String s(c.text);
    s.replace(c.pos, c.count, c.replacement);
    EXPECT_EQ(wide(s), c.expected) << "replace in " << String(c.text).length() << " at " << c.pos;
  }
}

TEST(StringModify, ReplacingFourByOneThenAppendingLandsAtTheNewEnd) {
  // Six units minus four plus one leave three. The append then shows that the stored length was
  // lowered too, since a stale one would put the "!" behind leftover text.
  String s(u"x&lt;y");
  s.replace(1, 4, u"<");
  EXPECT_EQ(s.length(), 3u);
  s.append(u"!");
  EXPECT_EQ(wide(s), u"x<y!");
}

TEST(StringModify, EraseTable) {
  const struct {
    const char16_t* text;
    uintc pos, count;
    const char16_t* expected;
  } cases[] = {
      {u"abcdef", 0, 2, u"cdef"},  {u"abcdef", 2, 2, u"abef"},  {u"abcdef", 3, npos, u"abc"},
      {u"abcdef", 4, 50, u"abcd"}, {u"abcdef", 5, 1, u"abcde"}, {u"abcdef", 1, 0, u"abcdef"},
  };
  for (const auto& c : cases) {
    String s(c.text);
    s.erase(c.pos, c.count);
    EXPECT_EQ(wide(s), c.expected) << "erase at " << c.pos << " count " << c.count;
  }
}

// Position 3 in "abc" is the place of the terminator and already counts as out of range, even for
// an erase.
TEST_F(AssertCapture, ReplaceOrEraseAtOrPastTheEndIsReportedAndChangesNothing) {
  const uintc positions[] = {3, 4, npos};
  for (uintc pos : positions) {
    String s(u"abc");
    s.replace(pos, 1, u"X");
    s.erase(pos, 1);
    EXPECT_EQ(wide(s), u"abc");
  }
  String empty;
  empty.erase(0);
  // Three positions with two calls each, plus the erase at 0 of an empty string, whose end is
  // position 0.
  EXPECT_EQ(g_asserts.size(), 7u);
  for (const auto& a : g_asserts) EXPECT_EQ(a, "0|string_kpl.cpp");
}

// The count limits how many units of the search text take part, so "abd" with count 2 looks for
// "ab" and is found at 0.
struct FindCase {
  const char16_t* text;
  const char16_t* search;
  uintc start, count, expected;
};

// An empty search text matches at the start position itself as long as that does not exceed the
// length: 6 gives 6, 7 gives npos. In "aab" the half match at 0 must not make the search jump over
// position 1.
TEST(StringSearch, FindTable) {
  const FindCase cases[] = {
      {u"abcabc", u"bc", 0, npos, 1},   {u"abcabc", u"bc", 2, npos, 4},   {u"abcabc", u"bc", 5, npos, npos},
      {u"abcabc", u"c", 6, npos, npos}, {u"abcabc", u"", 3, npos, 3},     {u"abcabc", u"", 6, npos, 6},
      {u"abcabc", u"", 7, npos, npos},  {u"abcabc", u"abd", 0, 2, 0},     {u"abcabc", u"abd", 0, npos, npos},
      {u"aab", u"ab", 0, npos, 1},      {u"abc", u"abcd", 0, npos, npos}, {u"中文中", u"中", 1, npos, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(String(c.text).find(c.search, c.start, c.count), c.expected)
        << "find from " << c.start << " count " << c.count;
  }
  EXPECT_EQ(String(u"a,b,c").find(u','), 1u);
  EXPECT_EQ(String(u"a,b,c").find(u',', 2), 3u);
}

// The start is the highest position where a match may begin, not where it must end: "bc" is found
// at 4 from start 4, but only at 1 from start 3.
TEST(StringSearch, RfindTable) {
  const FindCase cases[] = {
      {u"abcabc", u"bc", npos, npos, 4}, {u"abcabc", u"bc", 3, npos, 1},      {u"abcabc", u"bc", 4, npos, 4},
      {u"abcabc", u"ab", 0, npos, 0},    {u"abcabc", u"bc", 0, npos, npos},   {u"abcabc", u"", 2, npos, 2},
      {u"abcabc", u"", npos, npos, 6},   {u"abc", u"abcd", npos, npos, npos}, {u"abc", u"abc", npos, npos, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(String(c.text).rfind(c.search, c.start, c.count), c.expected) << "rfind from " << c.start;
  }
  EXPECT_EQ(String(u"C:\\dir\\prog.exe").rfind(u'\\'), 6u);
}

// Units compare as unsigned 16-bit numbers, so 0xFFFF lies above 'a'. The pair 0x4E2D and 0x00FF
// would come out wrong in a bytewise comparison on a little-endian machine, where 0x2D meets 0xFF
// first.
TEST(StringCompare, Table) {
  const struct {
    const char16_t* a;
    const char16_t* b;
    int expected;
  } cases[] = {
      {u"abc", u"abd", -1}, {u"abc", u"ab", 1}, {u"abc", u"abc", 0},  {u"ab", u"abc", -1},
      {u"", u"", 0},        {u"B", u"a", -1},   {u"\uFFFF", u"a", 1}, {u"中", u"\u00FF", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(String(c.a).compare(c.b), c.expected);
    EXPECT_EQ(String(c.a).compare(String(c.b)), c.expected);
    EXPECT_EQ(String(c.a) == c.b, c.expected == 0);
    EXPECT_EQ(String(c.a) < String(c.b), c.expected < 0);
  }
}

// Ranges past the end are cut or give an empty string. The result is wide even when the source is
// narrow, as the last row shows.
TEST(StringSubstrings, MidAndRightTable) {
  const String text(u"a,b,");
  const struct {
    String result;
    const char16_t* expected;
  } cases[] = {
      {text.mid(0), u"a,b,"},   {text.mid(1, 2), u",b"},
      {text.mid(2, 99), u"b,"}, {text.mid(5, 2), u""},
      {text.mid(4), u""},       {text.right(1), u","},
      {text.right(3), u",b,"},  {text.right(9), u"a,b,"},
      {text.right(0), u""},     {String("narrow").mid(2, 2), u"rr"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wide(c.result), c.expected);
    EXPECT_TRUE(c.result.isWide());
  }
  EXPECT_EQ(text.right(4).rawData(), text.rawData());  // the whole string is shared
}

TEST(StringReplaceAll, XmlEscapesBothWays) {
  const char16_t* const escapes[][2] = {
      {u"&", u"&amp;"}, {u"<", u"&lt;"}, {u">", u"&gt;"}, {u"\"", u"&quot;"}, {u"'", u"&apos;"}};
  String s(u"a&&b<<c");
  // The ampersand has to come first in the table: escaped after "<", it would turn "&lt;" into
  // "&amp;lt;".
  for (const auto& e : escapes) s.replaceAll(e[0], e[1]);
  EXPECT_EQ(wide(s), u"a&amp;&amp;b&lt;&lt;c");
  // Backwards, so that "&amp;" is undone last. Undone first, an escaped "&amp;lt;" would end as
  // "<" and not as "&lt;".
  for (int i = 4; i >= 0; --i) s.replaceAll(escapes[i][1], escapes[i][0]);
  EXPECT_EQ(wide(s), u"a&&b<<c");
}

// The scan goes on behind the inserted text and does not look at it again, so "aaaa" gives "aa"
// from two pairs and is not reduced to "a".
TEST(StringReplaceAll, Table) {
  const struct {
    const char16_t* text;
    const char16_t* search;
    const char16_t* replacement;
    const char16_t* expected;
  } cases[] = {
      {u"aaa", u"a", u"aa", u"aaaaaa"},      // the replacement contains the search text
      {u"abab", u"ab", u"b", u"bb"},         // adjacent occurrences
      {u"aaaa", u"aa", u"a", u"aa"},         // non-overlapping, left to right
      {u"xyz", u"", u"q", u"xyz"},           // empty search: nothing changes
      {u"xyz", u"q", u"r", u"xyz"},          // no occurrence
      {u"x.y.z", u".", u"", u"xyz"},         // removal
      {u"中文中", u"中", u"zh", u"zh文zh"},  // wide units
  };
  for (const auto& c : cases) {
    String s(c.text);
    s.replaceAll(c.search, c.replacement);
    EXPECT_EQ(wide(s), c.expected);
  }
}

TEST(StringReplaceAll, SearchAndReplacementMayBeTheStringItself) {
  String s(u"abc");
  // Both arguments point into the buffer that is being rewritten, so their text must stay readable
  // until the result is complete.
  s.replaceAll(s.data() + 1, s.data());  // "bc" -> "abc"
  EXPECT_EQ(wide(s), u"aabc");
  String t(u"ab");
  t.replaceAll(t, String(u"[") + t + u"]");
  EXPECT_EQ(wide(t), u"[ab]");
}

TEST(StringFill, WideAndNarrow) {
  String w(u"abc");
  // The count becomes the new length, whether the string grows as here or shrinks as below.
  w.fill(u'中', 10);
  EXPECT_EQ(wide(w), std::u16string(10, u'中'));
  String n("abc");
  // 0x0161 is cut to 0x61, which is 'a'.
  n.fill(u'\u0161', 2);
  EXPECT_EQ(narrow(n), "aa");
  n.fill(u'q', 0);
  EXPECT_TRUE(n.isEmpty());
}

TEST(StringFormat, ReplacesTheContentAndMayReadItsOwnText) {
  String s(u"abc");
  // The arguments point at the old content, so the output has to be finished before that content
  // is replaced.
  s.format(u"%s-%s:%d", s.data(), s.data(), 7);
  EXPECT_EQ(wide(s), u"abc-abc:7");
  String n("xy");
  n.format("%s%s|%05.1f", n.narrowData(), n.narrowData(), 2.5);
  EXPECT_EQ(narrow(n), "xyxy|002.5");
  EXPECT_EQ(n.elementSize(), 1u);
}

// Output cut off at any of these lengths, or remains of the old text, would show as a difference,
// for wide and narrow strings alike.
TEST(StringFormat, LongOutputPastEveryRetryLimit) {
  const uintc lengths[] = {254, 255, 256, 300, 510, 511, 1021, 4000};
  for (uintc n : lengths) {
    const std::u16string expected(n, u'长');
    String s(u"short");
    s.format(u"%s", expected.c_str());
    EXPECT_EQ(wide(s), expected) << n;
    const std::string narrowExpected(n, 'n');
    String t("");
    t.format("%s", narrowExpected.c_str());
    EXPECT_EQ(narrow(t), narrowExpected) << n;
  }
}

TEST(StringOperators, PlusAndEquality) {
  const String s(u"dir\\");
  const String joined = u"C:\\" + s;
  EXPECT_EQ(wide(joined), u"C:\\dir\\");
  EXPECT_TRUE(joined.isWide());
  const String file = s + u"prog.exe";
  EXPECT_EQ(wide(file), u"dir\\prog.exe");
  EXPECT_EQ(wide(s), u"dir\\");
  EXPECT_EQ(wide(s + s), u"dir\\dir\\");
  // Two narrow operands give a narrow result, with no widening on the way.
  const String n = String("ab") + "cd";
  EXPECT_EQ(narrow(n), "abcd");
  EXPECT_EQ(n.elementSize(), 1u);

  EXPECT_TRUE(s + u"" == s);
  EXPECT_TRUE(u"dir\\" == s);
  EXPECT_TRUE(s != u"dir");
  EXPECT_TRUE(s != String(u"dir/"));
  EXPECT_EQ(s[0], u'd');
  // The length itself is a valid index and reads the terminator.
  EXPECT_EQ(s[s.length()], u'\0');
}

}  // namespace
