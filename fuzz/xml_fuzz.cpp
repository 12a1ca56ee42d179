// Feeds arbitrary bytes to the XML reader as a UTF-8 stream, then writes what
// it read and reads that again: both must succeed and agree.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kpl/memorystream_kpl.h"
#include "kpl/xml_kpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kpl::MemoryStream input(std::string(reinterpret_cast<const char*>(data), size), kpl::BaseStream::c_utf8);
  kpl::Xml document;
  if (!document.load(input)) {
    if (document.lastError().isEmpty()) std::abort();
    return 0;
  }
  kpl::MemoryStream first;
  document.save(first, true);
  kpl::Xml again;
  kpl::MemoryStream reread(first.written());
  if (!again.load(reread)) std::abort();
  kpl::MemoryStream second;
  again.save(second, true);
  if (second.written() != first.written()) std::abort();
  return 0;
}
