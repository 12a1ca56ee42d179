#pragma once
// Counted printf-style formatters behind kpl::StringC::formatV. Both write at most
// limit elements into buffer and report output longer than that with -1, so the
// caller can retry with a larger buffer. Output of exactly limit elements gets no
// terminator; shorter output is terminated. A broken conversion gives -2.

#include <cstdarg>
#include <cstddef>

#include "kpl/types_kpl.h"

namespace kpl {
namespace fmt {

constexpr std::ptrdiff_t kDidNotFit = -1;
constexpr std::ptrdiff_t kFailed = -2;

// Wide patterns: %s and %ls take const wchar*, %hs and %S a narrow const char*
// (in the locale's charset), %c and %lc a wchar passed as int, %hc and %C a narrow char;
// numeric conversions behave as in snprintf; %n consumes its pointer and writes nothing.
std::ptrdiff_t formatWide(wchar* buffer, std::size_t limit, const wchar* pattern, va_list args);

// Narrow patterns follow vsnprintf.
std::ptrdiff_t formatNarrow(char* buffer, std::size_t limit, const char* pattern, va_list args);

}  // namespace fmt
}  // namespace kpl
