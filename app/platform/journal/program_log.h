#pragma once
// The program's log on a Linux desktop: at the level the command line asked for, its
// lines to stderr and to the systemd journal as the session allows.

#include "kpl/log_kpl.h"

// Sets the level and installs the sink for the routes that
// chooseLogRoutes picks for this process. Once, at start.
void startProgramLog(kpl::LogLevel level);
