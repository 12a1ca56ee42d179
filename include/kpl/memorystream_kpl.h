#pragma once
// kpl::MemoryStream: a stream over bytes in memory. It reads the bytes it was
// given and collects the bytes written to it, in the same encodings and with
// the same line ends as a file.

#include <memory>
#include <string>

#include "kpl/basestream_kpl.h"

namespace kpl {

class MemoryStream : public BaseStream {
 public:
  // A stream that can read and write, reading the given bytes first.
  explicit MemoryStream(std::string bytes = std::string(), int encoding = c_utf8);
  ~MemoryStream() override;

  bool fillReadBuff() override;
  bool addBuffer(const void* data, uintc size) override;

  // The bytes written so far.
  const std::string& written() const;

 private:
  struct Property;

  std::unique_ptr<Property> m_property;
};

}  // namespace kpl
