#pragma once
// kpl::BaseStream: a byte stream that turns bytes into lines of wide text and
// wide text into bytes in one of three encodings. A derived class supplies the
// bytes (fillReadBuff refills the read buffer it gave with setReadBuffer) and
// takes them (addBuffer).
//
// Text files of the library have no byte-order mark and end their lines in
// CR LF: writeText writes every "\n" as CR LF, readLine drops every CR of a
// line read up to "\n".

#include <memory>
#include <string>

#include "kpl/object_kpl.h"
#include "kpl/string_kpl.h"
#include "kpl/types_kpl.h"

namespace kpl {

class BaseStream : public Object {
 public:
  // Text encodings.
  static constexpr int c_ansi = 0;   // the system's ANSI code page
  static constexpr int c_utf8 = 1;   // UTF-8
  static constexpr int c_utf16 = 2;  // UTF-16, 16-bit units, little-endian

  // Mode bits.
  static constexpr int c_read = 1;
  static constexpr int c_write = 2;

  BaseStream();
  BaseStream(const BaseStream&) = delete;
  BaseStream& operator=(const BaseStream&) = delete;
  ~BaseStream() override;

  // Refills the read buffer from the source and sets the filled count; true
  // when at least one byte arrived. The base class has no source.
  virtual bool fillReadBuff();
  // Hands size bytes to the sink. The base class has no sink.
  virtual bool addBuffer(const void* data, uintc size);
  // Hands the four bytes of value, in machine order, to addBuffer; returns
  // isError() (true means the stream is in error).
  virtual bool writeInt(std::int32_t value);
  virtual bool isEnd();
  virtual bool isError();

  bool isCanRead() const;
  bool isCanWrite() const;

  int encoding() const;
  // Takes effect for the next read or write.
  void setEncoding(int encoding);
  // Filled count, position, error flag, end flag and encoding back to 0.
  void resetState();

  // Number of bytes delivered into buffer.
  uintc read(void* buffer, uintc count);
  bool readByte(unsigned char& out);
  // The next line without its delimiter, decoded in the current encoding;
  // false when nothing more can be read or the source fails.
  bool readLine(String& out, wchar delimiter);
  bool readLine(String& out);

  bool writeText(const String& text);
  bool writeLine(const String& text);

 protected:
  // For derived classes: the buffer fillReadBuff fills, its filled count and the flags.
  void setReadBuffer(unsigned char* buffer);
  void setFilled(uintc filled);
  bool isBufferUsedUp() const;
  void setMode(int mode);
  void setErrorFlag(bool error);
  void setEndFlag(bool end);

 private:
  struct Property;

  // One character of the current encoding: a byte, or a 16-bit unit for UTF-16.
  bool readChar(wchar& out);
  // Appends the bytes of the read buffer up to the end of the line; true when
  // the line ended there.
  bool takeBuffered(wchar delimiter, std::string& bytes);
  bool addByte(unsigned char byte);

  std::unique_ptr<Property> m_property;
};

}  // namespace kpl
