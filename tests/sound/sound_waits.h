#pragma once
// Waiting in the tests of sound devices.

#include "kplsound/isound.h"

namespace kpl::test {

void sleepFor(double seconds);
// Polls until sound reports stopped, for up to seconds.
bool waitStopped(ISound& sound, double seconds);

}  // namespace kpl::test
