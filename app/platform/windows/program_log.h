#pragma once
// The program's log on Windows: at the level the command line asked for, its lines to
// stderr when the program has one (started from a console with its output
// redirected) and to the debugger's output (OutputDebugString). No file.

#include "kpl/log_kpl.h"

// Sets the level and installs the sink. Once, at start.
void startProgramLog(kpl::LogLevel level);
