#pragma once
// Basic types shared by every module of the kpl library and its users.

#include <cstddef>
#include <cstdint>

namespace kpl {

using uintc = std::uint32_t;  // the unsigned 32-bit integer of every interface
using wchar = char16_t;       // one UTF-16 code unit: the element of wide text

}  // namespace kpl

using kpl::uintc;
constexpr std::nullptr_t c_null = nullptr;
