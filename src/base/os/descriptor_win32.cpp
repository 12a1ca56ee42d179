/*
 * Feeds a buffer to _write in pieces until all of it is out or a call fails.
 */
#include <io.h>

#include <cerrno>
#include <climits>

#include "descriptor.h"

namespace kpl::os {

bool writeAll(int descriptor, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // _write returns its count as an int, so no piece may exceed INT_MAX.
    const unsigned chunk = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
    const int written = ::_write(descriptor, bytes, chunk);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace kpl::os
