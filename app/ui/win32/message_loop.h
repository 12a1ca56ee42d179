#pragma once
// The one Win32 message loop of the user-interface thread. It serves every
// window of the thread (the desktop services' hidden windows too); a message
// for one of the back end's dialogs goes first to its hotkey keys, then to the
// dialog manager (IsDialogMessageW: Tab, Enter, Escape, arrow keys).

namespace ui::win32 {

// Runs until WM_QUIT and returns its exit code.
int runMessageLoop();

// Runs until `ended` turns true (set by a handler the loop dispatched). A
// WM_QUIT ends it too and is posted again for the loop outside.
void runModalLoop(const bool& ended);

}  // namespace ui::win32
