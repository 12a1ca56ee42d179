#pragma once
// Top-level windows of any program, found and moved without waiting on them:
// a window whose thread hangs must never stop the caller's. Windows of the
// calling thread are acted on at once, others through their own queue.

#include <windows.h>

#include <string>
#include <vector>

namespace platform::win32 {

// Every top-level window whose title is exactly one of `titles` (same case),
// in the system's z-order, from one pass over the windows. The titles are read
// as the system keeps them, never by asking the window (which waits on it).
// An empty title matches no window.
std::vector<HWND> windowsTitled(const std::vector<std::u16string>& titles, bool firstOnly);

// Every top-level window of one of the window classes (exact name).
std::vector<HWND> windowsOfClasses(const std::vector<std::u16string>& classNames);

// ShowWindow for windows of this thread, else a request queued to the window's
// own thread; false when the window is gone.
bool showWithoutWaiting(HWND window, int command);

// Above all windows that are not topmost, and raised now, without activating
// it; false when the window is gone.
bool raiseToTopmost(HWND window);

}  // namespace platform::win32
