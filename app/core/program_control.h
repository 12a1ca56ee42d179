#pragma once
// The running program as the session's control channel reaches it: the
// channel is set up before the main window exists and outlives it, so its
// commands go to the main window while there is one and do nothing otherwise.

#include "control.h"

control::Target& programControl();
