#pragma once
// Switching the displays off and on through the system's monitor power
// command, posted to every top-level window: posted, because sending it waits
// on each window in turn, a hung one for ever.

namespace platform::win32 {

void setDisplaysOn(bool on);

}  // namespace platform::win32
