#pragma once
// The library's one log sink. The delivered program keeps the default sink,
// which discards everything; tests install a capturing sink.

#include "kpl/compiler_kpl.h"

namespace kpl {

using LogSink = void (*)(const char* text);

// Formats printf-style and hands the text to the installed sink, if any.
void writeLog(const char* pattern, ...) KPL_PRINTF_FORMAT(1, 2);

// Installs a sink (null: discard) and returns the previous one.
LogSink setLogSink(LogSink sink);

}  // namespace kpl
