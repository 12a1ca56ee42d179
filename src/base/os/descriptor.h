#pragma once
// Writing to an open file descriptor of the C library; nothing else includes
// its system headers.

#include <cstddef>

namespace kpl::os {

// Writes all size bytes, in one write call where the system takes them at
// once, continuing after a partial write or an interruption; false when the
// descriptor refuses them (closed, full disk).
bool writeAll(int descriptor, const void* data, std::size_t size);

}  // namespace kpl::os
