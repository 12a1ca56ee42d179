// The C library's POSIX-style write, which Windows' C library offers as well.

#include <unistd.h>

#include <cerrno>

#include "descriptor.h"

namespace kpl::os {

bool writeAll(int descriptor, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(descriptor, bytes, size);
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
