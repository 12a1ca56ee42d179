/*
 * Feeds broken, hostile-looking and very large files to the XML reader through real files on disk.
 * Most input goes through ProfileFile, which limits the file size; the largest goes straight to
 * Xml. Each test writes bytes into a temporary folder, loads them and then checks the result, the
 * error text and what is left of the tree, using dump.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "file_test_support.h"
#include "kpl/file_kpl.h"
#include "kpl/profilefile_kpl.h"
#include "xml_test_dump.h"

namespace {

using kpl::ProfileFile;
using kpl::String;
using kpl_test::TempFolder;
using kpl_test::utf8;

const std::string c_declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
const std::string c_settings = c_declaration +
                               "<profile>\r\n <workTime>3120</workTime>\r\n <homeMode>1</homeMode>\r\n"
                               "</profile>\r\n";

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct BadInput {
  const char* name;
  std::string bytes;
  std::string tree;  // what the document holds afterwards
};

std::ostream& operator<<(std::ostream& out, const BadInput& c) { return out << c.name; }

std::string randomBytes(std::size_t size) {
  // The fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::mt19937 random(12345);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

std::string utf16(const std::string& ascii) {
  std::string bytes;
  // Low byte first, then a zero high byte, which is UTF-16 little-endian for ASCII input only.
  for (char c : ascii) bytes += std::string{c, '\0'};
  return bytes;
}

std::string deepNesting(int depth) {
  std::string bytes = c_declaration;
  for (int i = 0; i < depth; ++i) bytes += "<n>";
  return bytes;
}

// Long lines that a profile may still have.
constexpr std::size_t c_nearlyTheCap = ProfileFile::c_maxFileSize - 1000;

// The tree column shows how far the reader came. The root is kept from the moment its name is
// read, so an unclosed attribute still leaves "profile". Inner elements join their parent when
// they are closed, which is why deep nesting leaves a single "n".
const BadInput c_badInputs[] = {
    {"garbage", "hello world\r\nthis is no xml\r\n", "<none>"},
    {"binary data", randomBytes(64 * 1024), "<none>"},
    {"zero bytes", std::string(1000, '\0'), "<none>"},
    {"a long line of one word", c_declaration + "<profile>" + std::string(c_nearlyTheCap, 'w'), "profile"},
    {"a long line of symbols", std::string(c_nearlyTheCap, '<'), "<none>"},
    {"a long unclosed attribute", c_declaration + "<profile k='" + std::string(c_nearlyTheCap, 'v'),
     "profile"},
    {"deep nesting", deepNesting(300000), "n"},
    {"utf-16 of odd length", utf16(c_settings) + "x", "<none>"},
    {"byte-order mark", "\xef\xbb\xbf" + c_settings, "<none>"},
    {"utf-16 byte-order mark", "\xff\xfe" + utf16(c_settings), "<none>"},
};

class BadFile : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadFile, FailsWithAMessage) {
  TempFolder folder;
  kpl_test::writeBytes(folder.file("bad.xml"), GetParam().bytes);
  ProfileFile profile;
  EXPECT_FALSE(profile.load(folder.widePath("bad.xml")));
  // The position in front of this ending differs from row to row, so just the ending is compared.
  // The message quotes the offending token, which can be nearly as long as the file, hence the cut
  // to 200 characters for printing.
  EXPECT_TRUE(endsWith(utf8(profile.document().lastError()), ",format err\n"))
      << utf8(profile.document().lastError()).substr(0, 200);
  EXPECT_EQ(kpl_test::dump(profile.document().root()), GetParam().tree);
}

INSTANTIATE_TEST_SUITE_P(Xml, BadFile, ::testing::ValuesIn(c_badInputs));

// A plain TEST may share the name with the fixture because the table runs as suite Xml/BadFile.
TEST(BadFile, EveryTruncationFailsUntilTheRootIsClosed) {
  TempFolder folder;
  // Two bytes, the final line break, follow the closing tag. The loop therefore expects success
  // for its last two sizes and failure for the ones before.
  const std::size_t complete = c_settings.find("</profile>") + std::string("</profile>").size();
  for (std::size_t size = 0; size < c_settings.size(); ++size) {
    SCOPED_TRACE(size);
    kpl_test::writeBytes(folder.file("cut.xml"), c_settings.substr(0, size));
    ProfileFile profile;
    const bool loaded = profile.load(folder.widePath("cut.xml"));
    EXPECT_EQ(loaded, size >= complete);
    EXPECT_EQ(profile.document().lastError().isEmpty(), loaded);
    if (loaded) {
      EXPECT_EQ(profile.getIntValue(u"", u"workTime", 0), 3120);
    }
  }
}

// An unclosed comment makes the reader go through the whole file; a reader
// of its own, as a profile does not take a file this big.
TEST(BadFile, HundredMegabytes) {
  TempFolder folder;
  // Long lines of few tokens keep the test quick under the sanitizers too.
  const std::string line = std::string(1000, 'x') + " <> & ' \" --\r\n";
  // A line has 1014 bytes, so this is 103409; whole blocks of 1000 make 103000 lines in the file.
  const std::size_t lineCount = (100u << 20) / line.size();
  {
    // The stream closes at the end of this block, so its buffer is written out before the file is
    // opened for reading.
    std::ofstream out(folder.file("huge.xml"), std::ios::binary);
    out << c_declaration << "<profile>\r\n<!--\r\n";
    std::string block;
    for (int i = 0; i < 1000; ++i) block += line;
    for (std::size_t i = 0; i < lineCount / 1000; ++i) out << block;
  }
  kpl::File file;
  ASSERT_TRUE(file.open(folder.widePath("huge.xml"), kpl::BaseStream::c_read, kpl::BaseStream::c_utf8));
  kpl::Xml document;
  EXPECT_FALSE(document.load(file));
  // Declaration, root tag and comment opening take the first 3 lines. Reaching the end is reported
  // at the last line, position 1, with an empty token.
  const std::size_t lines = 3 + lineCount / 1000 * 1000;
  EXPECT_EQ(utf8(document.lastError()), "line[" + std::to_string(lines) + "],pos[1]:int16[],format err\n");
  EXPECT_EQ(kpl_test::dump(document.root()), "profile");
}

}  // namespace
