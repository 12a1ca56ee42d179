#pragma once
// A duration as the status window, the tray tooltip and the lock screen show
// it, in the interface's language.

#include "kpl/string_kpl.h"
#include "kpl/time_kpl.h"

// In Chinese the base library's form ("1 minutes,13 seconds"); in English
// "1 minute 13 seconds", "2 hours 5 minutes", "0 seconds".
kpl::String durationText(const kpl::TimeCount& duration);
