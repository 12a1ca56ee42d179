#pragma once
// What the headers tell the compiler beyond standard C and C++: which
// functions take printf-style patterns, and which symbols a shared library
// exports. Each macro is empty for a compiler it does not know. Usable from C.

// The function's parameter patternIndex (1-based, counting `this` for
// members) is a printf pattern for the arguments from firstArgument on.
#if defined(__GNUC__) || defined(__clang__)
#define KPL_PRINTF_FORMAT(patternIndex, firstArgument) \
  __attribute__((format(printf, patternIndex, firstArgument)))
#else
#define KPL_PRINTF_FORMAT(patternIndex, firstArgument)
#endif

// KPL_EXPORT on the definitions a shared library offers; KPL_IMPORT on the
// same declarations as its users see them.
#if defined(_WIN32)
#define KPL_EXPORT __declspec(dllexport)
#define KPL_IMPORT __declspec(dllimport)
#elif defined(__GNUC__) || defined(__clang__)
#define KPL_EXPORT __attribute__((visibility("default")))
#define KPL_IMPORT __attribute__((visibility("default")))
#else
#define KPL_EXPORT
#define KPL_IMPORT
#endif
