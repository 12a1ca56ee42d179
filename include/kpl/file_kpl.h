#pragma once
// kpl::File: a file on disk as a stream, read through a 256-byte buffer.
// There is no close operation: opening again, or destruction, closes it.

#include <memory>

#include "kpl/basestream_kpl.h"
#include "kpl/string_kpl.h"

namespace kpl {

class File : public BaseStream {
 public:
  static constexpr uintc c_readBufferSize = 256;

  File();
  ~File() override;

  bool fillReadBuff() override;
  bool addBuffer(const void* data, uintc size) override;
  bool isEnd() override;
  bool isError() override;

  bool isOpened() const;
  // The path of the open file; empty while none is open.
  String path() const;

  // mode: c_read, c_write or both. Writing alone creates the file or empties
  // it; reading and writing needs an existing file. false (with the error flag
  // set and no file open) when the file cannot be opened.
  bool open(const String& path, int mode, int encoding);

 private:
  struct Property;

  void close();

  std::unique_ptr<Property> m_property;
};

}  // namespace kpl
