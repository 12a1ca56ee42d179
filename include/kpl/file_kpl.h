#pragma once
// kpl::File: a regular file on disk as a stream, read through a 256-byte
// buffer. There is no close operation: opening again, or destruction, closes it.

#include <cstdint>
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
  // set and no file open) when the file cannot be opened or is not a regular
  // file (a FIFO, a device, a folder, also behind a symbolic link): such a one
  // is neither waited for nor changed. Reading is not limited until
  // limitReading.
  bool open(const String& path, int mode, int encoding);
  // Reading past maxBytes of the open file fails and sets the error flag, so a
  // reader that takes a file whole cannot be made to take any amount.
  void limitReading(std::uint64_t maxBytes);

 private:
  struct Property;

  void close();
  bool isOverLimit() const;

  std::unique_ptr<Property> m_property;
};

}  // namespace kpl
