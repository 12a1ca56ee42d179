#pragma once
// With QUILLREST_TRACE_TICKS=1 in the environment, each tick of the main
// window's one-second timer writes its wall-clock time to stderr
// ("quillrest: tick <seconds since 1970, to the microsecond>"), so that tests
// can see from outside whether the UI thread kept time. Otherwise nothing.

// The environment is read once, at the first tick.
void traceTick();
