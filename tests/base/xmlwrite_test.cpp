/*
 * Checks XML writing by comparing exact bytes and by reading the output back. Each row of a table
 * builds a document through a callback; the parameterised test saves it into a memory stream and
 * compares the bytes. Separate tests look at the encoding the stream ends up with, at a sink that
 * runs out of room, and at values that go through a save and a load. The last test runs the entity
 * encoder and decoder on their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "file_test_support.h"
#include "kpl/memorystream_kpl.h"
#include "kpl/xml_kpl.h"
#include "xml_test_dump.h"

namespace {

using kpl::BaseStream;
using kpl::MemoryStream;
using kpl::String;
using kpl::Xml;
using kpl::XmlElement;
using kpl_test::dump;
using kpl_test::utf8;

// What save writes when the document sets no declaration. The line break is left out because only
// formatted output has one, so the formatted cases append it themselves. It must stay above
// c_saveCases, whose initialisers read it at program start, in file order.
const std::string c_declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

struct SaveCase {
  const char* name;
  // Receives a newly constructed document and may leave it without a root.
  std::function<void(Xml&)> build;
  bool format;
  std::string bytes;
};

std::ostream& operator<<(std::ostream& out, const SaveCase& c) { return out << c.name; }

// Shared by a formatted and an unformatted case, so those two expectations differ in white space
// alone.
void settings(Xml& document) {
  document.create(u"profile");
  document.root()->addChild(u"workTime")->setText(u"3120");
  document.root()->addChild(u"homeMode")->setText(u"1");
}

void twoLevels(Xml& document) {
  document.create(u"a");
  XmlElement* b = document.root()->addChild(u"b");
  b->addChild(u"c")->setText(u"x");
  b->addChild(u"d");
}

const SaveCase c_saveCases[] = {
    {"no root", [](Xml&) {}, true, c_declaration + "\r\n"},
    {"no root unformatted", [](Xml&) {}, false, c_declaration},
    {"empty root", [](Xml& d) { d.create(u"profile"); }, true, c_declaration + "\r\n<profile/>\r\n"},
    {"settings", settings, true,
     c_declaration +
         "\r\n<profile>\r\n <workTime>3120</workTime>\r\n <homeMode>1</homeMode>\r\n</profile>\r\n"},
    {"settings unformatted", settings, false,
     c_declaration + "<profile><workTime>3120</workTime><homeMode>1</homeMode></profile>"},
    {"grandchildren two spaces in", twoLevels, true,
     c_declaration + "\r\n<a>\r\n <b>\r\n  <c>x</c>\r\n  <d/>\r\n </b>\r\n</a>\r\n"},
    {"text and children",
     [](Xml& d) {
       d.create(u"a");
       XmlElement* b = d.root()->addChild(u"b");
       // Text ahead of children changes the layout: <c> follows "t" directly and indentation
       // starts again from zero inside b, so <e/> gets one space instead of the three its depth
       // would give.
       b->setText(u"t");
       b->addChild(u"c")->addChild(u"e");
       b->addChild(u"d")->setText(u"y");
     },
     true, c_declaration + "\r\n<a>\r\n <b>t<c>\r\n <e/>\r\n</c>\r\n<d>y</d>\r\n</b>\r\n</a>\r\n"},
    {"escaped text",
     [](Xml& d) {
       d.create(u"a");
       // The doubled characters check that neighbours are each escaped, not just the first of a
       // run.
       d.root()->setText(u"a<<b&&c>'\"");
     },
     false, c_declaration + "<a>a&lt;&lt;b&amp;&amp;c&gt;&apos;&quot;</a>"},
    {"attributes by name, empty ones skipped",
     [](Xml& d) {
       d.create(u"a");
       // Inserted as z, m, b but expected as b, z: output goes by name, and m is dropped because
       // its value is empty.
       d.root()->attributes()[u"z"] = u"say \"hi\"";
       d.root()->attributes()[u"m"] = u"";
       d.root()->attributes()[u"b"] = u"1";
     },
     false, c_declaration + "<a b=\"1\" z=\"say &quot;hi&quot;\"/>"},
    {"declaration kept and ordered",
     [](Xml& d) {
       // Set in the wrong order on purpose: version and encoding must still come out first, and
       // the empty entry not at all.
       d.setDeclaration(u"standalone", u"no");
       d.setDeclaration(u"version", u"1.1");
       d.setDeclaration(u"encoding", u"ISO-8859-1");
       d.setDeclaration(u"empty", u"");
     },
     false, "<?xml version=\"1.1\" encoding=\"ISO-8859-1\" standalone=\"no\"?>"},
    {"declaration values escaped", [](Xml& d) { d.setDeclaration(u"note", u"a<b"); }, false,
     "<?xml version=\"1.0\" encoding=\"UTF-8\" note=\"a&lt;b\"?>"},
};

class Save : public ::testing::TestWithParam<SaveCase> {};

TEST_P(Save, Bytes) {
  Xml document;
  GetParam().build(document);
  MemoryStream stream(std::string(), BaseStream::c_utf8);
  EXPECT_TRUE(document.save(stream, GetParam().format));
  EXPECT_EQ(stream.written(), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Xml, Save, ::testing::ValuesIn(c_saveCases));

TEST(XmlSave, FillsTheDeclarationAndChoosesUtf8) {
  Xml document;
  document.create(u"a");
  document.root()->setText(u"\u00e9");
  MemoryStream stream(std::string(), BaseStream::c_ansi);
  document.save(stream, false);
  // save writes the values it filled in back to the document, so these two checks only make sense
  // after it.
  EXPECT_EQ(utf8(document.getDeclaration(u"version")), "1.0");
  EXPECT_EQ(utf8(document.encoding()), "UTF-8");
  EXPECT_EQ(stream.encoding(), BaseStream::c_utf8);
  EXPECT_EQ(stream.written(), c_declaration + "<a>\xc3\xa9</a>");
}

TEST(XmlSave, ADeclaredEncodingKeepsTheStreamEncoding) {
  Xml document;
  document.setDeclaration(u"encoding", u"ISO-8859-1");
  document.create(u"a");  // create clears the declaration
  document.setDeclaration(u"encoding", u"ISO-8859-1");
  document.root()->setText(u"x");
  MemoryStream stream(std::string(), BaseStream::c_utf16);
  document.save(stream, false);
  // The declared name is not applied to the stream: the text says ISO-8859-1 while the bytes stay
  // UTF-16.
  EXPECT_EQ(stream.encoding(), BaseStream::c_utf16);
  EXPECT_EQ(stream.written().size() % 2, 0u);
  // The length 4 is needed because the literal holds null bytes; it also shows little-endian
  // output with no byte order mark in front.
  EXPECT_EQ(stream.written().substr(0, 4), std::string("<\0?\0", 4));
}

// A stream whose sink fails after a number of bytes.
class FailingStream : public BaseStream {
 public:
  explicit FailingStream(std::size_t room) : m_room(room) { setMode(c_write); }
  bool fillReadBuff() override { return false; }
  bool addBuffer(const void*, uintc size) override {
    // A block that does not fit is refused whole and leaves m_room as it was, so a later, smaller
    // block could still be taken.
    if (size > m_room) {
      setErrorFlag(true);
      return false;
    }
    m_room -= size;
    return true;
  }

 private:
  std::size_t m_room;
};

TEST(XmlSave, ReportsWriteErrors) {
  Xml document;
  document.create(u"profile");
  document.root()->addChild(u"k")->setText(u"v");
  // The declaration alone takes at least 38 bytes, so 20 run out whatever the block sizes.
  FailingStream full(20);
  EXPECT_FALSE(document.save(full, true));
  FailingStream roomy(1000);
  EXPECT_TRUE(document.save(roomy, true));
}

// Whatever a text or an attribute holds comes back the same from a save and a load.
TEST(XmlSave, TextsAndAttributesSurviveALoad) {
  // "&amp;" and "&#65;" are plain text here: they must come back as those characters, not as "&"
  // and "A", which holds only if save escapes the ampersand.
  const char16_t* values[] = {u"a<<b&&c",      u"q\"uote",     u"it's",  u"&amp;",     u"<x>y</x>",
                              u"line1\nline2", u"设置 \u00e9", u"&#65;", u"trailing  "};
  for (bool format : {true, false}) {
    for (const char16_t* value : values) {
      SCOPED_TRACE(utf8(value));
      Xml document;
      document.create(u"a");
      // Attribute values cannot span lines.
      if (std::u16string_view(value).find(u'\n') == std::u16string_view::npos) {
        document.root()->attributes()[u"k"] = value;
      }
      document.root()->addChild(u"b")->setText(value);
      MemoryStream stream(std::string(), BaseStream::c_utf8);
      document.save(stream, format);
      Xml loaded;
      MemoryStream input(stream.written(), BaseStream::c_utf8);
      ASSERT_TRUE(loaded.load(input)) << utf8(loaded.lastError());
      // With format true this also shows that the added line breaks and indentation do not turn up
      // in the loaded tree.
      EXPECT_EQ(dump(loaded.root()), dump(document.root()));
    }
  }
}

TEST(XmlSave, EmptyAttributeDoesNotSurvive) {
  Xml document;
  document.create(u"a");
  document.root()->attributes()[u"k"] = u"";
  MemoryStream stream;
  document.save(stream, true);
  Xml loaded;
  MemoryStream input(stream.written());
  ASSERT_TRUE(loaded.load(input));
  EXPECT_EQ(dump(loaded.root()), "a");
}

TEST(Entities, EncodeTable) {
  struct Case {
    const char16_t* in;
    const char* out;
  };
  const Case cases[] = {
      {u"", ""},
      {u"plain", "plain"},
      {u"a&&b<<c", "a&amp;&amp;b&lt;&lt;c"},
      {u"&amp;", "&amp;amp;"},
      {u"'\">", "&apos;&quot;&gt;"},
      {u"a value longer than one buffer < more", "a value longer than one buffer &lt; more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    const String encoded = kpl::encodeEntities(c.in);
    EXPECT_EQ(utf8(encoded), c.out);
    // Decoding must undo the encoding exactly, so "&amp;", encoded as "&amp;amp;", loses only one
    // level.
    EXPECT_EQ(utf8(kpl::decodeEntities(encoded)), utf8(c.in));
    EXPECT_EQ(utf8(kpl::encodeEntities(kpl_test::narrow(c.in))), c.out);
  }
}

}  // namespace
