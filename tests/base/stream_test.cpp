/*
 * Checks that text streams split bytes into lines and turn text into bytes the same way whether
 * the data sits on disk or in memory. Two tables drive the main checks: a row gives input,
 * encoding and expected output, and the same row goes through a File in a fresh temporary folder
 * and then through a MemoryStream. The remaining tests cover reads that end short or hit a limit,
 * the state an open leaves behind, and calls made in the wrong mode. Those last ones must record
 * an assertion and still return a harmless value.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "kpl/file_kpl.h"
#include "kpl/memorystream_kpl.h"

namespace {

namespace fs = std::filesystem;
using kpl::BaseStream;
using kpl::File;
using kpl::MemoryStream;
using kpl::String;
using kpl_test::DiagnosticCapture;
using kpl_test::TempFolder;
using kpl_test::utf8;

// ---- reading lines -----------------------------------------------------------

struct LineCase {
  const char* name;
  std::string bytes;
  int encoding;
  std::vector<std::string> lines;  // as UTF-8
};

// GoogleTest prints a failing parameter through this operator, so a report shows the row's name
// instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const LineCase& c) { return out << c.name; }

// The length is given because a string built from the literal alone would stop at the first zero
// byte. It stands above the table because objects in one source file are initialised in order and
// a row copies it.
const std::string c_utf16Ab("a\0\r\0\n\0b\0", 8);

// A delimiter closes a line and opens no new one at the end of the data, so "a\n\n" gives two
// lines and not three. Lengths are chosen around multiples of 256: 300 + 1 + 211 and 255 + 1 + 256
// both make 512 bytes, so the data runs out just where a block of that size does. Malformed text
// costs only its own line, which still counts but is empty, and reading goes on with the next.
const LineCase c_lineCases[] = {
    {"crlf", "a\r\nb", BaseStream::c_utf8, {"a", "b"}},
    {"empty line", "a\n\n", BaseStream::c_utf8, {"a", ""}},
    {"cr inside a line is dropped", "a\rb\n", BaseStream::c_utf8, {"ab"}},
    {"every cr is dropped", "\r\r\ra\r\r\n", BaseStream::c_utf8, {"a"}},
    {"empty file", "", BaseStream::c_utf8, {}},
    {"last line without lf",
     std::string(300, 'x') + "\n" + std::string(211, 'y'),
     BaseStream::c_utf8,
     {std::string(300, 'x'), std::string(211, 'y')}},
    {"one buffer exactly", std::string(256, 'z'), BaseStream::c_utf8, {std::string(256, 'z')}},
    {"two buffers exactly",
     std::string(255, 'z') + "\n" + std::string(256, 'w'),
     BaseStream::c_utf8,
     {std::string(255, 'z'), std::string(256, 'w')}},
    {"zero byte ends a line", std::string("a\0b\n", 4), BaseStream::c_utf8, {"a", "b"}},
    {"utf-8 decoded", "\xe8\xae\xbe\xe7\xbd\xae\r\n\xc3\xa9", BaseStream::c_utf8, {"设置", "é"}},
    {"malformed utf-8 line is empty", "\xff\xfe\nok\n", BaseStream::c_utf8, {"", "ok"}},
    {"byte-order mark stays", "\xef\xbb\xbf<", BaseStream::c_utf8, {"\xef\xbb\xbf<"}},
    {"ascii in the code page", "abc\r\n", BaseStream::c_ansi, {"abc"}},
    {"utf-16", c_utf16Ab, BaseStream::c_utf16, {"a", "b"}},
    {"utf-16 odd length drops the lone byte", std::string("a\0b\0c", 5), BaseStream::c_utf16, {"ab"}},
    {"utf-16 single byte", "a", BaseStream::c_utf16, {}},
};

// Every case runs through a file on disk and through a memory stream.
class ReadLines : public ::testing::TestWithParam<LineCase> {};

// Collects lines until readLine returns false, which is the only sign of the end it relies on; an
// empty line returns true and is kept.
std::vector<std::string> readAll(BaseStream& stream) {
  std::vector<std::string> lines;
  String line;
  while (stream.readLine(line)) {
    lines.push_back(utf8(line));
    if (lines.size() > 1000) break;  // a stream that never ends fails the comparison
  }
  // The failing read must also empty the string, or a caller would still see the text of the line
  // before.
  EXPECT_TRUE(line.isEmpty());
  return lines;
}

TEST_P(ReadLines, FromFileAndMemory) {
  const LineCase& c = GetParam();
  TempFolder folder;
  kpl_test::writeBytes(folder.file("in.txt"), c.bytes);
  File file;
  ASSERT_TRUE(file.open(folder.widePath("in.txt"), BaseStream::c_read, c.encoding));
  EXPECT_EQ(readAll(file), c.lines);
  EXPECT_TRUE(file.isEnd());
  EXPECT_FALSE(file.isError());

  MemoryStream memory(c.bytes, c.encoding);
  EXPECT_EQ(readAll(memory), c.lines);
  EXPECT_TRUE(memory.isEnd());
}

INSTANTIATE_TEST_SUITE_P(Stream, ReadLines, ::testing::ValuesIn(c_lineCases));

// The carriage return is dropped only when lines end in a line feed. With ';' as delimiter both
// "\r" and "\n" are plain text, and nothing follows the last ';', so the third read fails.
TEST(Stream, ReadLineWithOtherDelimiterKeepsCarriageReturns) {
  MemoryStream memory("a\r;b\n;", BaseStream::c_utf8);
  String line;
  ASSERT_TRUE(memory.readLine(line, u';'));
  EXPECT_EQ(utf8(line), "a\r");
  ASSERT_TRUE(memory.readLine(line, u';'));
  EXPECT_EQ(utf8(line), "b\n");
  EXPECT_FALSE(memory.readLine(line, u';'));
}

// A read past the end is no failure: 300 bytes are asked for, 260 come, and the return value is
// the only way to tell. Once at the end, read gives 0 and readByte gives false.
TEST(Stream, ReadDeliversWhatTheFileHas) {
  TempFolder folder;
  kpl_test::writeBytes(folder.file("260"), std::string(260, 'q'));
  File file;
  ASSERT_TRUE(file.open(folder.widePath("260"), BaseStream::c_read, BaseStream::c_utf8));
  std::string buffer(300, '\0');
  EXPECT_EQ(file.read(buffer.data(), 300), 260u);
  EXPECT_EQ(buffer.substr(0, 260), std::string(260, 'q'));
  EXPECT_TRUE(file.isEnd());
  EXPECT_EQ(file.read(buffer.data(), 1), 0u);
  unsigned char byte = 0;
  EXPECT_FALSE(file.readByte(byte));
}

// ---- writing text --------------------------------------------------------------

struct WriteCase {
  const char* name;
  std::u16string text;
  int encoding;
  // Chooses writeLine, which adds CR LF after the text, over writeText, which adds nothing.
  bool asLine;
  std::string bytes;
  bool narrowText = false;  // hand the text in as a narrow string (units below 0x100)
};

std::ostream& operator<<(std::ostream& out, const WriteCase& c) { return out << c.name; }

// The UTF-16 rows start directly with the first character, so no byte-order mark is written. In
// the last row the text has 36 characters; its line feed becomes two, which makes 37 units of two
// bytes, the 74 given as length.
const WriteCase c_writeCases[] = {
    {"line utf-8", u"x", BaseStream::c_utf8, true, "x\r\n"},
    {"line utf-16", u"x", BaseStream::c_utf16, true, std::string("x\0\r\0\n\0", 6)},
    {"e acute utf-8", u"\u00e9", BaseStream::c_utf8, false, "\xc3\xa9"},
    {"every lf becomes cr lf", u"a\nb\n\nc", BaseStream::c_utf8, false, "a\r\nb\r\n\r\nc"},
    {"chinese utf-8", u"设置", BaseStream::c_utf8, false, "\xe8\xae\xbe\xe7\xbd\xae"},
    {"utf-16 little-endian", u"\u8bbe\n", BaseStream::c_utf16, false, std::string("\xbe\x8b\r\0\n\0", 6)},
    {"ascii in the code page", u"ab\n", BaseStream::c_ansi, false, "ab\r\n"},
    {"narrow text in utf-16 is widened", u"narrow text, longer than its buffer\n", BaseStream::c_utf16, false,
     std::string("n\0a\0r\0r\0o\0w\0 \0t\0e\0x\0t\0,\0 \0l\0o\0n\0g\0e\0r\0 \0t\0h\0a\0n\0 \0i\0t\0s\0 "
                 "\0b\0u\0f\0f\0e\0r\0\r\0\n\0",
                 74),
     true},
};

class WriteText : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteText, ToFileAndMemory) {
  const WriteCase& c = GetParam();
  const String text =
      c.narrowText ? kpl_test::narrow(c.text) : String(c.text.data(), static_cast<uintc>(c.text.size()));
  TempFolder folder;
  {
    // The inner block closes the file before its bytes are compared; text still held in a buffer
    // would otherwise be missing from the disk.
    File file;
    ASSERT_TRUE(file.open(folder.widePath("out"), BaseStream::c_write, c.encoding));
    EXPECT_TRUE(c.asLine ? file.writeLine(text) : file.writeText(text));
  }
  EXPECT_EQ(kpl_test::readBytes(folder.file("out")), c.bytes);

  MemoryStream memory(std::string(), c.encoding);
  EXPECT_TRUE(c.asLine ? memory.writeLine(text) : memory.writeText(text));
  EXPECT_EQ(memory.written(), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Stream, WriteText, ::testing::ValuesIn(c_writeCases));

// The return value is the reverse of writeText and writeLine, where true means success. Comparing
// with the memory of value itself lets the test hold on machines of either byte order.
TEST(Stream, WriteIntHandsTheFourBytesInMachineOrder) {
  MemoryStream memory;
  const std::int32_t value = 0x01020304;
  EXPECT_FALSE(memory.writeInt(value));  // false: the stream is not in error
  ASSERT_EQ(memory.written().size(), 4u);
  EXPECT_EQ(std::memcmp(memory.written().data(), &value, 4), 0);
}

// Each line takes 1001 bytes with its line feed, 2002 together. A limit of 2001 lets all of the
// second text through but not its line feed, and the line is then withheld, not delivered as if
// complete. A limit equal to the file size is no error.
TEST(File, ReadingStopsWithAnErrorPastTheLimit) {
  TempFolder folder;
  kpl_test::writeBytes(folder.file("lines"), std::string(1000, 'a') + "\n" + std::string(1000, 'b') + "\n");
  const struct {
    std::uint64_t limit;
    int linesRead;
  } cases[] = {{2002, 2}, {2001, 1}, {1001, 1}, {1000, 0}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    File file;
    ASSERT_TRUE(file.open(folder.widePath("lines"), BaseStream::c_read, BaseStream::c_utf8));
    file.limitReading(c.limit);
    String line;
    int lines = 0;
    while (file.readLine(line)) ++lines;
    EXPECT_EQ(lines, c.linesRead);
    // readLine returns false both at the end of the file and at the limit; the error flag tells
    // the two apart.
    EXPECT_EQ(file.isError(), c.linesRead < 2);
  }
}

// ---- opening -------------------------------------------------------------------

TEST(File, OpenModes) {
  // The steps build on each other: the same File object and the same path are used throughout, so
  // a step finds what the one before left on disk.
  TempFolder folder;
  const String missing = folder.widePath("missing.xml");
  File file;
  EXPECT_FALSE(file.isOpened());
  EXPECT_FALSE(file.open(missing, BaseStream::c_read, BaseStream::c_utf8));
  EXPECT_FALSE(file.isOpened());
  EXPECT_TRUE(file.isError());
  // Read and write together need an existing file and must not create one; only plain c_write does
  // that.
  EXPECT_FALSE(file.open(missing, BaseStream::c_read | BaseStream::c_write, BaseStream::c_utf8));
  EXPECT_FALSE(fs::exists(folder.file("missing.xml")));

  ASSERT_TRUE(file.open(missing, BaseStream::c_write, BaseStream::c_utf8));
  EXPECT_TRUE(file.isOpened());
  // The successful open clears the error flag that the failed ones set.
  EXPECT_FALSE(file.isError());
  EXPECT_TRUE(file.isCanWrite());
  EXPECT_FALSE(file.isCanRead());
  EXPECT_EQ(file.path(), missing);
  EXPECT_TRUE(file.writeText(u"old\nline"));

  // Opening again closes the first file, which puts its bytes on disk.
  ASSERT_TRUE(file.open(missing, BaseStream::c_read | BaseStream::c_write, BaseStream::c_utf8));
  EXPECT_TRUE(file.isCanRead());
  EXPECT_TRUE(file.isCanWrite());
  String line;
  // Opening for both modes keeps the contents and starts at the beginning, so the first line
  // written earlier comes back.
  ASSERT_TRUE(file.readLine(line));
  EXPECT_EQ(utf8(line), "old");

  ASSERT_TRUE(file.open(missing, BaseStream::c_write, BaseStream::c_utf8));  // empties the file
  ASSERT_TRUE(file.open(missing, BaseStream::c_read, BaseStream::c_utf8));
  EXPECT_FALSE(file.readLine(line));
  EXPECT_EQ(kpl_test::readBytes(folder.file("missing.xml")), "");
}

// The open file is given up before the new one is known to work, so a failed open leaves no file
// to fall back on: the path is empty and the error flag is set.
TEST(File, FailedReopenLeavesTheFileClosed) {
  TempFolder folder;
  kpl_test::writeBytes(folder.file("a"), "a\n");
  File file;
  ASSERT_TRUE(file.open(folder.widePath("a"), BaseStream::c_read, BaseStream::c_utf16));
  EXPECT_FALSE(file.open(folder.widePath("none"), BaseStream::c_read, BaseStream::c_utf8));
  EXPECT_FALSE(file.isOpened());
  EXPECT_TRUE(file.path().isEmpty());
  EXPECT_TRUE(file.isError());
}

// The file system gets every character of the path, whatever the locale's code page.
TEST(File, PathWithChineseFolder) {
  std::setlocale(LC_ALL, "C");  // an ASCII code page, which has no Chinese characters
  TempFolder folder;
  fs::create_directory(folder.file("设置"));
  const String path = folder.widePath("设置/档案.xml");
  {
    File file;
    ASSERT_TRUE(file.open(path, BaseStream::c_write, BaseStream::c_utf8));
    EXPECT_TRUE(file.writeLine(u"值"));
  }
  EXPECT_EQ(kpl_test::readBytes(folder.file("设置/档案.xml")), "\xe5\x80\xbc\r\n");
  File file;
  ASSERT_TRUE(file.open(path, BaseStream::c_read, BaseStream::c_utf8));
  String line;
  ASSERT_TRUE(file.readLine(line));
  EXPECT_EQ(utf8(line), "值");
}

// ---- broken preconditions ------------------------------------------------------

struct MisuseCase {
  const char* name;
  // Results of other types are reduced to bool, such as a byte count compared with 0.
  std::function<bool()> call;  // the result the misuse gives
  // Must match the recorded condition character for character, so rewording a check in the stream
  // code means changing the row here too.
  const char* assertion;
  bool result;
};

// A stream that brings neither a source nor a sink of its own.
class BareStream : public BaseStream {
 public:
  // Both modes are switched on so that calls pass the isCanRead() and isCanWrite() checks and
  // reach the base class's own fillReadBuff and addBuffer.
  BareStream() { setMode(c_read | c_write); }
};

std::shared_ptr<File> writeOnlyFile(const TempFolder& folder) {
  auto file = std::make_shared<File>();
  file->open(folder.widePath("w"), BaseStream::c_write, BaseStream::c_utf8);
  return file;
}

// The file is written first because opening for reading does not create it.
std::shared_ptr<File> readOnlyFile(const TempFolder& folder) {
  kpl_test::writeBytes(folder.file("r"), "r\n");
  auto file = std::make_shared<File>();
  file->open(folder.widePath("r"), BaseStream::c_read, BaseStream::c_utf8);
  return file;
}

// Most misuse yields false, but isEnd of a closed file yields true, so a loop that reads until the
// end stops.
TEST(Stream, MisuseIsReportedAndFailsSoftly) {
  TempFolder folder;
  char buffer[4];
  unsigned char byte;
  String line;
  const MisuseCase cases[] = {
      {"read on a write-only file", [&] { return writeOnlyFile(folder)->read(buffer, 4) != 0; },
       "isCanRead()", false},
      {"readByte on a write-only file", [&] { return writeOnlyFile(folder)->readByte(byte); }, "isCanRead()",
       false},
      {"readLine on a write-only file", [&] { return writeOnlyFile(folder)->readLine(line); }, "isCanRead()",
       false},
      {"writeText on a read-only file", [&] { return readOnlyFile(folder)->writeText(u"x"); }, "isCanWrite()",
       false},
      {"isEnd of a closed file", [] { return File().isEnd(); }, "isOpened()", true},
      {"refill of the base class", [] { return BareStream().fillReadBuff(); },
       "!\"[BaseStream::fillReadBuff]it is not carry out\"", false},
      {"write-out of the base class", [] { return BareStream().writeText(u"x"); },
       "!\"[BaseStream::addBuffer]it is not carry out\"", false},
  };
  for (const MisuseCase& c : cases) {
    SCOPED_TRACE(c.name);
    DiagnosticCapture capture;
    EXPECT_EQ(c.call(), c.result);
    // Ends the test here if nothing was recorded, as front() of an empty list is undefined.
    ASSERT_FALSE(DiagnosticCapture::asserts().empty());
    EXPECT_EQ(DiagnosticCapture::asserts().front(), c.assertion);
  }
}

// An empty memory stream is at its end before any read. resetState clears that flag although no
// data has arrived, and the encoding falls back to c_ansi instead of the one given at
// construction.
TEST(Stream, ResetStateClearsFlagsAndEncoding) {
  MemoryStream memory("", BaseStream::c_utf16);
  EXPECT_TRUE(memory.isEnd());
  memory.resetState();
  EXPECT_EQ(memory.encoding(), BaseStream::c_ansi);
  EXPECT_FALSE(memory.isEnd());
  EXPECT_FALSE(memory.isError());
}

}  // namespace
