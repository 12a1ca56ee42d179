#pragma once
// Assertions that stay active in every build type. A failed one reports the
// expression text, the source module and the line, and evaluates to false so
// that the caller can go on with its fallback:
//
//     if (!KPL_ASSERT(pos < length())) return;

namespace kpl {

using AssertHandler = void (*)(const char* expression, const char* module, int line);

// Reports a failed assertion to the installed handler (default: standard error).
void reportAssert(const char* expression, const char* file, int line);

// Installs a handler (null: the default report) and returns the previous one.
AssertHandler setAssertHandler(AssertHandler handler);

}  // namespace kpl

#define KPL_ASSERT(expr) ((expr) ? true : (::kpl::reportAssert(#expr, __FILE__, __LINE__), false))
