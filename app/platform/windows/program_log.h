#pragma once
// The program's log on Windows: its level from the command line, its lines to
// stderr when the program has one (started from a console with its output
// redirected) and to the debugger's output (OutputDebugString). No file.

#include "log_level_arguments.h"

// Sets the level from the arguments and installs the sink. Once, at start.
void startProgramLog(int argc, const char* const* argv);
