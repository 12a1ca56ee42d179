/*
 * Serves reads from a string held in memory, copied piece by piece into a fixed buffer, and
 * gathers writes in a separate string, so written bytes are not read back.
 */
#include "kpl/memorystream_kpl.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kpl {

namespace {
constexpr std::size_t c_chunk = 256;
}

struct MemoryStream::Property {
  std::string source;
  std::size_t next = 0;  // first byte of source not yet in the read buffer
  unsigned char readBuffer[c_chunk] = {};
  std::string written;
};

MemoryStream::MemoryStream(std::string bytes, int encoding) : m_property(new Property) {
  m_property->source = std::move(bytes);
  setReadBuffer(m_property->readBuffer);
  setMode(c_read | c_write);
  setEncoding(encoding);
  // An empty source is at its end before the first fill.
  setEndFlag(m_property->source.empty());
}

MemoryStream::~MemoryStream() = default;

bool MemoryStream::fillReadBuff() {
  Property& p = *m_property;
  // 600 bytes arrive as 256, 256 and 88; the last piece sets the end flag, and a further call
  // copies nothing and returns false.
  const std::size_t count = std::min(c_chunk, p.source.size() - p.next);
  std::memcpy(p.readBuffer, p.source.data() + p.next, count);
  p.next += count;
  setFilled(static_cast<uintc>(count));
  setEndFlag(p.next == p.source.size());
  return count > 0;
}

bool MemoryStream::addBuffer(const void* data, uintc size) {
  m_property->written.append(static_cast<const char*>(data), size);
  return true;
}

const std::string& MemoryStream::written() const { return m_property->written; }

}  // namespace kpl
