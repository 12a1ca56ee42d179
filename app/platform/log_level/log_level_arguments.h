#pragma once
// The log level that the program's command line asks for, on every platform.

#include "kpl/log_kpl.h"

// debug when the arguments hold "--verbose", else info.
kpl::LogLevel logLevelFromArguments(int argc, const char* const* argv);
