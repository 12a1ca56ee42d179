/*
 * Turns a derived stream's block transfers into bytes, characters, lines and text. Reading drains
 * a buffer that the derived class provides: once position reaches filled, fillReadBuff is asked
 * for more and reports the new amount through setFilled. Writing keeps no buffer here and hands
 * each piece straight to addBuffer. Mode, encoding and the error and end flags are shared state,
 * so the derived class has to set the mode and the read buffer before the first transfer.
 */
#include "kpl/basestream_kpl.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kpl/assert_kpl.h"

namespace kpl {

// The unread bytes run from position up to, but not including, filled; when the two are equal the
// next read refills. The buffer is borrowed and is not freed here.
struct BaseStream::Property {
  int encoding = c_ansi;
  bool error = false;
  bool end = false;
  int mode = c_read;
  unsigned char* buffer = c_null;
  uintc filled = 0;
  uintc position = 0;
};

namespace {

constexpr wchar c_lineFeed = u'\n';
constexpr wchar c_carriageReturn = u'\r';

}  // namespace

BaseStream::BaseStream() : m_property(new Property) {}

BaseStream::~BaseStream() = default;

bool BaseStream::fillReadBuff() {
  // A negated string literal is false, so the assertion fails and shows its text: a stream that
  // can be read must supply its own version.
  KPL_ASSERT(!"[BaseStream::fillReadBuff]it is not carry out");
  return false;
}

bool BaseStream::addBuffer(const void* /*data*/, uintc /*size*/) {
  KPL_ASSERT(!"[BaseStream::addBuffer]it is not carry out");
  return false;
}

bool BaseStream::writeInt(std::int32_t value) {
  addBuffer(&value, sizeof value);
  return isError();
}

// The end flag alone is not enough: the last block may set it while its bytes still wait in the
// buffer.
bool BaseStream::isEnd() { return isBufferUsedUp() && m_property->end; }

bool BaseStream::isError() { return m_property->error; }

bool BaseStream::isCanRead() const { return (m_property->mode & c_read) != 0; }

bool BaseStream::isCanWrite() const { return (m_property->mode & c_write) != 0; }

int BaseStream::encoding() const { return m_property->encoding; }

void BaseStream::setEncoding(int encoding) { m_property->encoding = encoding; }

// Keeps the mode and the buffer pointer, but the encoding falls back to c_ansi and must be set
// again.
void BaseStream::resetState() {
  m_property->filled = 0;
  m_property->position = 0;
  m_property->error = false;
  m_property->end = false;
  m_property->encoding = c_ansi;
}

// Returns less than count only when it cannot start or a refill fails: asking for 10 bytes with 6
// left gives 6.
uintc BaseStream::read(void* buffer, uintc count) {
  const bool canRead = KPL_ASSERT(isCanRead());
  if (isEnd() || isError() || !canRead) return 0;
  Property& p = *m_property;
  auto* out = static_cast<unsigned char*>(buffer);
  uintc delivered = 0;
  while (delivered < count) {
    if (p.position >= p.filled) {
      // New bytes start at the front of the buffer and setFilled leaves position alone, so it is
      // rewound here.
      p.position = 0;
      if (!fillReadBuff()) return delivered;
    }
    // Copy what the buffer holds in one go; the result is the same as byte by byte.
    const uintc chunk = std::min(count - delivered, p.filled - p.position);
    std::memcpy(out + delivered, p.buffer + p.position, chunk);
    p.position += chunk;
    delivered += chunk;
  }
  return count;
}

bool BaseStream::readByte(unsigned char& out) {
  const bool canRead = KPL_ASSERT(isCanRead());
  if (isEnd() || isError() || !canRead) return false;
  Property& p = *m_property;
  if (p.position >= p.filled) {
    p.position = 0;
    if (!fillReadBuff()) return false;
  }
  out = p.buffer[p.position++];
  return true;
}

bool BaseStream::readChar(wchar& out) {
  if (m_property->encoding == c_utf16) {
    unsigned char bytes[2];
    // A lone last byte of an odd-length stream is no character; it is dropped.
    if (read(bytes, 2) != 2) return false;
    // Low byte first: the bytes AC 20 give 0x20AC.
    out = static_cast<wchar>(bytes[0] | (bytes[1] << 8));
    return true;
  }
  unsigned char byte = 0;
  if (!readByte(byte)) return false;
  out = byte;
  return true;
}

// Reads up to a delimiter, a zero or the end of the stream; the terminator is consumed but not
// stored. With a line feed as delimiter every carriage return is dropped, not just one before the
// line feed. An empty line returns true with out empty, and a last line needs no delimiter.
bool BaseStream::readLine(String& out, wchar delimiter) {
  out.clear();
  const bool canRead = KPL_ASSERT(isCanRead());
  if (isEnd() || isError() || !canRead) return false;
  wchar ch = 0;
  if (!readChar(ch)) return false;
  const bool wide = m_property->encoding == c_utf16;
  // The units (UTF-16) or bytes (other encodings) of the line, decoded once at the end.
  std::u16string units;
  std::string bytes;
  for (;;) {
    if (ch == 0 || ch == delimiter) break;
    if (!(delimiter == c_lineFeed && ch == c_carriageReturn)) {
      if (wide) {
        units += ch;
      } else {
        bytes += static_cast<char>(ch);
      }
    }
    // Byte encodings take the rest of the buffer in one pass; a UTF-16 unit can straddle two
    // refills, so it goes through readChar.
    if (!wide && takeBuffered(delimiter, bytes)) break;
    if (isEnd()) break;
    if (!readChar(ch)) {
      if (isError()) return false;
      break;
    }
  }
  if (wide) {
    out = String(units.data(), static_cast<uintc>(units.size()));
  } else {
    const auto length = static_cast<uintc>(bytes.size());
    out = m_property->encoding == c_utf8 ? StringC::utf8ToWStr(bytes.data(), length)
                                         : StringC::strToWStr(bytes.data(), length);
  }
  return true;
}

// True once the terminator is consumed; false sends readLine back to readChar, which refills or
// fails.
bool BaseStream::takeBuffered(wchar delimiter, std::string& bytes) {
  // Bytes already in the buffer need no refill and no end test; a stream in
  // error delivers none of them.
  if (isError()) return false;
  Property& p = *m_property;
  while (p.position < p.filled) {
    const unsigned char byte = p.buffer[p.position++];
    if (byte == 0 || byte == delimiter) return true;
    if (!(delimiter == c_lineFeed && byte == c_carriageReturn)) bytes += static_cast<char>(byte);
  }
  return false;
}

bool BaseStream::readLine(String& out) { return readLine(out, c_lineFeed); }

bool BaseStream::addByte(unsigned char byte) { return addBuffer(&byte, 1); }

// Puts a carriage return before each line feed, so in UTF-16 a line feed goes out as 0D 00 0A 00.
// Callers pass bare line feeds: CR LF would become CR CR LF.
bool BaseStream::writeText(const String& text) {
  const bool canWrite = KPL_ASSERT(isCanWrite());
  if (isError() || !canWrite) return false;
  if (m_property->encoding == c_utf16) {
    const String wide = text.toWide();
    const wchar* units = wide.data();
    for (uintc i = 0; i < wide.length(); ++i) {
      const wchar unit = units[i];
      if (unit == c_lineFeed) {
        const unsigned char cr[2] = {static_cast<unsigned char>(c_carriageReturn), 0};
        addBuffer(cr, 2);
      }
      const unsigned char bytes[2] = {static_cast<unsigned char>(unit & 0xFF),
                                      static_cast<unsigned char>(unit >> 8)};
      if (!addBuffer(bytes, 2)) return false;
    }
    return true;
  }
  const String bytes = m_property->encoding == c_utf8 ? StringC::wstrToUtf8(text) : StringC::wstrToStr(text);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.narrowData());
  for (uintc i = 0; i < bytes.length(); ++i) {
    if (data[i] == c_lineFeed) addByte(static_cast<unsigned char>(c_carriageReturn));
    if (!addByte(data[i])) return false;
  }
  return true;
}

bool BaseStream::writeLine(const String& text) {
  String line = text;
  line += c_lineFeed;
  return writeText(line);
}

void BaseStream::setReadBuffer(unsigned char* buffer) { m_property->buffer = buffer; }

void BaseStream::setFilled(uintc filled) { m_property->filled = filled; }

bool BaseStream::isBufferUsedUp() const { return m_property->position >= m_property->filled; }

void BaseStream::setMode(int mode) { m_property->mode = mode; }

void BaseStream::setErrorFlag(bool error) { m_property->error = error; }

void BaseStream::setEndFlag(bool end) { m_property->end = end; }

}  // namespace kpl
