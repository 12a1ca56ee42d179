#pragma once
// The program's log on a Linux desktop: its level from the command line, its
// lines to stderr and to the systemd journal as the session allows.

#include "log_level_arguments.h"

// Sets the level from the arguments and installs the sink for the routes that
// chooseLogRoutes picks for this process. Once, at start.
void startProgramLog(int argc, const char* const* argv);
