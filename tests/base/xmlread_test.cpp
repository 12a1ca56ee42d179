/*
 * Pins down the XML reader from the tokenizer up to whole documents. The tokenizer tests cut
 * single lines and compare kind, text and position. The tables of accepted and refused documents
 * then load bytes from a MemoryStream and compare the tree, written by dump, or the exact error
 * message. The remaining tests cover what a load leaves in a document that is used again, the
 * choice of encoding, the nesting limit and entity decoding.
 */
#include <gtest/gtest.h>

#include <string>

#include "file_test_support.h"
#include "kpl/memorystream_kpl.h"
#include "kpl/xml_kpl.h"
#include "kpl/xmlparse_kpl.h"
#include "xml_test_dump.h"

namespace {

using kpl::BaseStream;
using kpl::MemoryStream;
using kpl::ParseToken;
using kpl::String;
using kpl::Xml;
using kpl::XmlStringParse;
using kpl_test::dump;
using kpl_test::utf8;

const std::string c_declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

bool loadText(Xml& document, const std::string& bytes, int encoding = BaseStream::c_utf8) {
  // The stream ends with this call while the document is examined afterwards, so the tree must not
  // depend on it.
  MemoryStream stream(bytes, encoding);
  return document.load(stream);
}

// ---- tokenizer -----------------------------------------------------------------

std::string describe(const ParseToken& token) {
  // Indexed by token.kind, so the names must stay in the order of the kind values in ParseToken.
  static const char* const kinds[] = {"none", "word", "space", "single", "double", "symbol"};
  return std::string(kinds[token.kind]) + ":" + utf8(token.text) + "@" + std::to_string(token.line) + "." +
         std::to_string(token.pos) + (token.closed ? "" : "!");
}

TEST(XmlStringParse, CutsALineIntoTokens) {
  struct Case {
    const char16_t* text;
    std::vector<std::string> tokens;
  };
  // Positions count from 1, and quoted tokens keep their quotes: in the first row 'c' takes
  // columns 6 to 8 and ">" is at 9. A word starts with a letter or "_" and may go on with digits,
  // "-", "." and "_"; that is why "9z" splits into a symbol and a word. A run of white space is
  // one token, and a Chinese character counts as a symbol.
  const Case cases[] = {
      {u"<a b='c'>",
       {"symbol:<@7.1", "word:a@7.2", "space: @7.3", "word:b@7.4", "symbol:=@7.5", "single:'c'@7.6",
        "symbol:>@7.9"}},
      {u"_x-1.y 9z", {"word:_x-1.y@7.1", "space: @7.7", "symbol:9@7.8", "word:z@7.9"}},
      {u"\t \r\n", {"space:\t \r\n@7.1"}},
      {u"\"a'b\" 'open", {"double:\"a'b\"@7.1", "space: @7.6", "single:'open@7.7!"}},
      {u"x:y", {"word:x@7.1", "symbol::@7.2", "word:y@7.3"}},
      {u"值-a", {"symbol:值@7.1", "symbol:-@7.2", "word:a@7.3"}},
      {u"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.text));
    XmlStringParse parse(c.text, 7);
    std::vector<std::string> tokens;
    // An empty text marks the end. The bound of 20 turns a tokenizer that no longer advances into
    // a failed comparison instead of an endless loop.
    for (ParseToken token = parse.firstToken(); !token.text.isEmpty() && tokens.size() < 20;
         token = parse.nextToken()) {
      tokens.push_back(describe(token));
    }
    EXPECT_EQ(tokens, c.tokens);
    // Asking again after the end must stay harmless and keep the line number.
    const ParseToken end = parse.nextToken();
    EXPECT_TRUE(end.text.isEmpty());
    EXPECT_EQ(end.line, 7);
  }
}

TEST(XmlStringParse, NarrowTextIsCutLikeItsWideForm) {
  const std::u16string text = u"<profile version='1.0'>";
  XmlStringParse fromWide(String(text.c_str()), 1);
  XmlStringParse fromNarrow(kpl_test::narrow(text), 1);
  // The loop runs until both sides are at their end, so a side that stops early is compared with
  // the other's next token and fails.
  for (ParseToken w = fromWide.firstToken(), n = fromNarrow.firstToken();
       !w.text.isEmpty() || !n.text.isEmpty(); w = fromWide.nextToken(), n = fromNarrow.nextToken()) {
    EXPECT_EQ(describe(n), describe(w));
  }
}

// The general tokenizer differs from the XML one: a digit may start a word, and "_" is a symbol.
TEST(ParseString, WordsAreLettersAndDigits) {
  kpl::ParseString parse(u"9a_b", 1);
  EXPECT_EQ(describe(parse.firstToken()), "word:9a@1.1");
  EXPECT_EQ(describe(parse.nextToken()), "symbol:_@1.3");
  // setText starts over at the new text, so nextToken gives its first token without a call of
  // firstToken.
  parse.setText(u"x y", 2);
  EXPECT_EQ(describe(parse.nextToken()), "word:x@2.1");
}

// ---- accepted documents -------------------------------------------------------

struct Accepted {
  const char* name;
  std::string bytes;
  std::string tree;
};

std::ostream& operator<<(std::ostream& out, const Accepted& c) { return out << c.name; }

// The reader is more lenient than the XML standard, and these rows fix how. An element has one
// text, so in "x<b/>y" the later run replaces the earlier and "y" remains. An end tag with another
// name is skipped: "</c>" leaves b open until "</b>". A quote in text starts a quoted token, so
// "<b/>" inside it is plain text. Reading stops once the root is closed, so whatever follows
// cannot fail the load. The quotes around texts in the tree column come from dump.
const Accepted c_accepted[] = {
    {"one line", "<?xml version='1.0'?><a/>", "a"},
    {"white space between tokens", "< ? xml version = '1.0' ? >\n<a/>", "a"},
    {"settings",
     c_declaration + "<profile>\r\n <workTime>3120</workTime>\r\n <homeMode>1</homeMode>\r\n</profile>\r\n",
     "profile{workTime'3120',homeMode'1'}"},
    {"foreign end tag ignored", "<?xml version='1.0'?><a><b>x</c></b></a>", "a{b'x'}"},
    {"leading blanks dropped", "<?xml version='1.0'?><a>  one two  </a>", "a'one two  '"},
    {"last text run wins", "<?xml version='1.0'?><a>x<b/>y</a>", "a'y'{b}"},
    {"entity decoded once", "<?xml version='1.0'?><a>&amp;lt;</a>", "a'&lt;'"},
    {"numeric reference kept", "<?xml version='1.0'?><a>&#65; &x; & &lt</a>", "a'&#65; &x; & &lt'"},
    {"all five entities", "<?xml version='1.0'?><a>&lt;&gt;&amp;&apos;&quot;</a>", "a'<>&'\"'"},
    {"line break in text", "<?xml version='1.0'?>\r\n<a>one\r\ntwo\r\n</a>", "a'one\ntwo\n'"},
    {"attributes", "<?xml version='1.0'?><a k='v' j = \"w\"i='x'/>", "a[i=x j=w k=v]"},
    {"attribute with quotes and brackets", "<?xml version='1.0'?><a k='say \"hi\" <b>' q=\"it's\"/>",
     "a[k=say \"hi\" <b> q=it's]"},
    {"attribute entities", "<?xml version='1.0'?><a k='&lt;&quot;&amp;'/>", "a[k=<\"&]"},
    {"repeated attribute keeps the last", "<?xml version='1.0'?><a k='1' k='2'/>", "a[k=2]"},
    {"names with digits dash dot", "<?xml version='1.0'?><a-1.b_c><_x/></a-1.b_c>", "a-1.b_c{_x}"},
    {"comments everywhere", "<?xml version='1.0'?><!-- one --><!- - two - - ><a>x<!-- <b/> -->y</a>", "a'y'"},
    {"comment holding dashes", "<?xml version='1.0'?><a><!-- a - b -- c --></a>", "a"},
    {"nested children", "<?xml version='1.0'?><a><b><c k='1'/></b><b/></a>", "a{b{c[k=1]},b}"},
    {"garbage after the root", "<?xml version='1.0'?><a/>\n\x01\xff<<<<!--", "a"},
    {"text after the root element", "<?xml version='1.0'?><a></a>trailing", "a"},
    {"quote in text runs to its match", "<?xml version='1.0'?><a>it's <b/> here'</a>", "a'it's <b/> here''"},
    {"chinese text", "<?xml version='1.0'?><a>设置</a>", "a'设置'"},
};

class LoadAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(LoadAccepts, Tree) {
  Xml document;
  ASSERT_TRUE(loadText(document, GetParam().bytes)) << utf8(document.lastError());
  EXPECT_EQ(dump(document.root()), GetParam().tree);
  EXPECT_TRUE(document.lastError().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Xml, LoadAccepts, ::testing::ValuesIn(c_accepted));

// ---- refused documents ----------------------------------------------------------

struct Refused {
  const char* name;
  std::string bytes;
  std::string message;  // without the "format err\n" that ends every message
};

std::ostream& operator<<(std::ostream& out, const Refused& c) { return out << c.name; }

const Refused c_refused[] = {
    {"no declaration", "<profile>\r\n <a>1</a>\r\n</profile>\r\n", "line[1],pos[2]:int16[profile]"},
    {"upper-case XML", "<?XML version='1.0'?><a/>", "line[1],pos[3]:int16[XML]"},
    {"empty input", "", "line[0],pos[1]:int16[]"},
    {"only blanks", "\r\n  \r\n", "line[2],pos[1]:int16[]"},
    {"byte-order mark", "\xef\xbb\xbf<?xml version='1.0'?><a/>", "line[1],pos[1]:int16[\xef\xbb\xbf]"},
    {"unclosed attribute value", "<?xml version='1.0'?>\n<a k='v\n'/>", "line[2],pos[6]:int16['v\n]"},
    {"unquoted attribute value", "<?xml version='1.0'?><a k=v/>", "line[1],pos[27]:int16[v]"},
    {"attribute without value", "<?xml version='1.0'?><a k/>", "line[1],pos[26]:int16[/]"},
    {"name starting with a digit", "<?xml version='1.0'?><1a/>", "line[1],pos[23]:int16[1]"},
    {"colon in a name", "<?xml version='1.0'?><x:y/>", "line[1],pos[24]:int16[:]"},
    {"doctype", "<?xml version='1.0'?><!DOCTYPE a><a/>", "line[1],pos[24]:int16[DOCTYPE]"},
    {"cdata", "<?xml version='1.0'?><a><![CDATA[x]]></a>", "line[1],pos[27]:int16[[]"},
    {"text before the root", "<?xml version='1.0'?>hello<a/>", "line[1],pos[22]:int16[hello]"},
    {"second declaration", "<?xml version='1.0'?><?xml version='1.0'?><a/>", "line[1],pos[23]:int16[?]"},
    {"declaration not closed", "<?xml version='1.0'><a/>", "line[1],pos[20]:int16[>]"},
    {"end of input in text", "<?xml version='1.0'?>\n<a>\n text", "line[3],pos[1]:int16[]"},
    {"unclosed element", "<?xml version='1.0'?>\n<a>\n<b/>\n", "line[3],pos[1]:int16[]"},
    {"three dashes do not end a comment", "<?xml version='1.0'?><!-- x ---><a/>", "line[1],pos[1]:int16[]"},
    {"comment opened with one dash", "<?xml version='1.0'?><!-x--><a/>", "line[1],pos[25]:int16[x--]"},
    {"end tag without name", "<?xml version='1.0'?><a></ >", "line[1],pos[28]:int16[>]"},
    {"end tag not closed", "<?xml version='1.0'?><a></a b>", "line[1],pos[29]:int16[b]"},
    {"start tag with junk", "<?xml version='1.0'?><a k='1' ?>", "line[1],pos[31]:int16[?]"},
    {"empty element not closed", "<?xml version='1.0'?><a/x>", "line[1],pos[25]:int16[x]"},
};

class LoadRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(LoadRefuses, WithMessage) {
  Xml document;
  EXPECT_FALSE(loadText(document, GetParam().bytes));
  EXPECT_EQ(utf8(document.lastError()), GetParam().message + ",format err\n");
}

INSTANTIATE_TEST_SUITE_P(Xml, LoadRefuses, ::testing::ValuesIn(c_refused));

// ---- what a load leaves ---------------------------------------------------------

TEST(XmlLoad, FailureKeepsTheCompletedChildren) {
  Xml document;
  // Element e is still open at the end of the input, so it is dropped together with its finished
  // child f, while b and c had already joined the root.
  EXPECT_FALSE(loadText(document, "<?xml version='1.0'?><a k='1'><b/><c><d/></c><e><f/>"));
  EXPECT_EQ(dump(document.root()), "a[k=1]{b,c{d}}");
  // The text run that ran into the end of the input empties the text it replaces.
  EXPECT_FALSE(loadText(document, "<?xml version='1.0'?><a>first<b/>second"));
  EXPECT_EQ(dump(document.root()), "a{b}");
}

TEST(XmlLoad, FailureBeforeTheRootKeepsThePreviousRoot) {
  Xml document;
  ASSERT_TRUE(loadText(document, "<?xml version='1.0' standalone='no'?><old/>"));
  // The declaration is taken over before the failure. It is merged by name: version is
  // overwritten, encoding is added and standalone stays from the first load, although the root is
  // still the old one.
  EXPECT_FALSE(loadText(document, "<?xml version='1.1' encoding='UTF-8'?>oops"));
  EXPECT_EQ(dump(document.root()), "old");
  EXPECT_EQ(utf8(document.getDeclaration(u"version")), "1.1");
  EXPECT_EQ(utf8(document.getDeclaration(u"standalone")), "no");
  EXPECT_EQ(utf8(document.getDeclaration(u"encoding")), "UTF-8");
}

// lastError tells of the last failed load, even after later loads succeed.
TEST(XmlLoad, ASecondLoadReplacesTheRoot) {
  Xml document;
  EXPECT_FALSE(loadText(document, "junk"));
  const std::string message = utf8(document.lastError());
  EXPECT_EQ(message, "line[1],pos[1]:int16[junk],format err\n");
  ASSERT_TRUE(loadText(document, "<?xml version='1.0'?><one/>"));
  ASSERT_TRUE(loadText(document, "<?xml version='1.0'?><two/>"));
  EXPECT_EQ(dump(document.root()), "two");
  // A caller has to go by the result of load, as a message here does not mean that the latest load
  // failed.
  EXPECT_EQ(utf8(document.lastError()), message);
}

// Only the declared name "utf8" switches the stream to UTF-8 after the declaration.
TEST(XmlLoad, EncodingChoice) {
  struct Case {
    const char* declared;
    int opened;
    int afterwards;
  };
  // The name has to match exactly: "UTF-8" with a dash leaves an ANSI stream as it was opened. A
  // file declared that way is read as UTF-8 only if the stream was opened so.
  const Case cases[] = {
      {"utf8", BaseStream::c_ansi, BaseStream::c_utf8},
      {"UTF-8", BaseStream::c_ansi, BaseStream::c_ansi},
      {"ISO-8859-1", BaseStream::c_utf8, BaseStream::c_utf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.declared);
    MemoryStream stream(std::string("<?xml version='1.0' encoding='") + c.declared + "'?>\n<a>x</a>",
                        c.opened);
    Xml document;
    ASSERT_TRUE(document.load(stream));
    EXPECT_EQ(stream.encoding(), c.afterwards);
  }
}

TEST(XmlLoad, LinesAfterAUtf8DeclarationAreUtf8) {
  Xml document;
  // The element stands on a line of its own because the switch is checked for lines read after the
  // declaration. The two bytes are one character in UTF-8, and dump must give the same bytes back.
  ASSERT_TRUE(
      loadText(document, "<?xml version='1.0' encoding='utf8'?>\n<a>\xc3\xa9</a>", BaseStream::c_ansi));
  EXPECT_EQ(dump(document.root()), "a'\xc3\xa9'");
}

TEST(XmlLoad, Utf16Document) {
  const std::u16string text = u"<?xml version='1.0'?>\r\n<a>设置</a>\r\n";
  std::string bytes;
  for (char16_t unit : text) {
    // Low byte first and no byte-order mark. The Chinese characters have a high byte other than
    // zero, so a reader that drops or swaps bytes would be noticed.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  Xml document;
  ASSERT_TRUE(loadText(document, bytes, BaseStream::c_utf16)) << utf8(document.lastError());
  EXPECT_EQ(dump(document.root()), "a'设置'");
}

// Each level of nesting costs the reader a stack frame; past the limit a
// document fails like any other malformed one, however deep it goes.
TEST(XmlLoad, NestingLimit) {
  struct Case {
    int depth;
    bool accepted;
  };
  // The limit itself is still accepted and one level more is refused. The last row would take far
  // more stack frames if the limit were not checked on the way down.
  const Case cases[] = {{Xml::c_maxDepth, true}, {Xml::c_maxDepth + 1, false}, {300000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    std::string bytes = "<?xml version='1.0'?>\n";
    for (int i = 0; i < c.depth; ++i) bytes += "<e>";
    for (int i = 0; i < c.depth; ++i) bytes += "</e>";
    Xml document;
    EXPECT_EQ(loadText(document, bytes), c.accepted);
    int depth = 0;
    // Follows the first child from level to level; as the elements are nested singly, the number
    // of steps is the depth of the tree.
    for (kpl::XmlElement* e = document.root(); e != nullptr;
         e = e->childCount() > 0 ? e->children()[0].pointer() : nullptr) {
      ++depth;
    }
    if (c.accepted) {
      EXPECT_EQ(depth, c.depth);
    } else {
      // The tags stand in one line, three columns each. Those up to the limit fill 3 * c_maxDepth
      // columns, then comes "<" and the name one column later.
      const int pos = 1 + 3 * Xml::c_maxDepth + 1;  // the name of the first element too deep
      EXPECT_EQ(utf8(document.lastError()), "line[2],pos[" + std::to_string(pos) + "]:int16[e],format err\n");
      EXPECT_EQ(depth, 1);  // the root alone: no inner element was completed
    }
  }
}

TEST(Entities, DecodeTable) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  };
  // Decoding is a single pass whose output is not read again, so "&amp;lt;" becomes "&lt;" and not
  // "<". An "&" that starts no known entity is copied, and the search goes on right behind it:
  // "&am&amp;" still finds the entity and gives "&am&".
  const Case cases[] = {
      {u"", u""},
      {u"&lt;&lt;", u"<<"},
      {u"a&amp;&amp;b", u"a&&b"},
      {u"&amp;lt;", u"&lt;"},
      {u"&apos;&quot;&gt;", u"'\">"},
      {u"&#65;&unknown;&", u"&#65;&unknown;&"},
      {u"&am&amp;", u"&am&"},
      {u"&&lt;", u"&<"},
      {u"a text longer than one buffer &gt; more", u"a text longer than one buffer > more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.in));
    EXPECT_EQ(utf8(kpl::decodeEntities(c.in)), utf8(c.out));
    // The same text in narrow form must decode alike, since a String can hold either form.
    EXPECT_EQ(utf8(kpl::decodeEntities(kpl_test::narrow(c.in))), utf8(c.out));
  }
}

}  // namespace
