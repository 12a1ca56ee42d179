#pragma once
// Counted printf-style formatters behind kpl::StringC::formatV. Both write at most
// limit elements into buffer and report output longer than that with -1, so the
// caller can retry with a larger buffer. Output of exactly limit elements gets no
// terminator; shorter output is terminated. A conversion snprintf fails on gives -2.

#include <cstdarg>
#include <cstddef>

#include "kpl/types_kpl.h"

namespace kpl {
namespace fmt {

constexpr std::ptrdiff_t kDidNotFit = -1;
constexpr std::ptrdiff_t kFailed = -2;

// The largest field width and precision a wide pattern may ask for, so that
// one directive cannot cost more than a few kilobytes.
constexpr int c_maxField = 4096;

// Wide patterns: %s and %ls take const wchar*, %hs and %S a narrow const char*
// (in the locale's charset), %c and %lc a wchar passed as int, %hc and %C a narrow char;
// numeric conversions behave as in snprintf; %n consumes its pointer and writes nothing.
// Flags, width, precision and the length modifiers hh h l ll j z t L are taken
// as the C library takes them, each only with the conversions it fits. Any
// other directive (an unknown conversion, %Ld, %qd, %1$d, a width or precision
// above c_maxField, one cut off by the end of the pattern) ends the output
// there: what came before stays, the rest of the pattern is dropped and no
// further argument is read.
std::ptrdiff_t formatWide(wchar* buffer, std::size_t limit, const wchar* pattern, va_list args);

// Narrow patterns follow vsnprintf.
std::ptrdiff_t formatNarrow(char* buffer, std::size_t limit, const char* pattern, va_list args);

}  // namespace fmt
}  // namespace kpl
