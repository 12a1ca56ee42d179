#pragma once
// The MCI commands the Windows sound device sends, each waiting for the
// driver (MCI_WAIT) on the device's worker thread. Every one returns the MCI
// error number, 0 for success.

#include <windows.h>
// mmsystem.h builds on windows.h.
#include <mmsystem.h>

#include "kpl/types_kpl.h"

namespace kpl::mci {

// Opens the file at path as a new device, sharing it where the device allows,
// and makes it count time in milliseconds. Files open as the digital video
// device where it can play them: for MP3 the system's choice may lack a
// decoder. *id is 0 on failure.
uintc openFile(const wchar_t* path, MCIDEVICEID* id);
uintc close(MCIDEVICEID id);

// Whether the device plays again and again by itself (MCI_DGV_PLAY_REPEAT):
// digital video devices do, the others (waveaudio) need a new play at each end.
bool repeatsByItself(MCIDEVICEID id);
// Plays from the current position, from the start when fromStart or when the
// position is at the end. With repeat the device loops by itself. notifyWindow
// (may be null) learns by MM_MCINOTIFY how the play ended.
uintc play(MCIDEVICEID id, bool fromStart, bool repeat, HWND notifyWindow);
uintc seekToStart(MCIDEVICEID id);
// A command without parameters: MCI_STOP, MCI_PAUSE, MCI_RESUME.
uintc simple(MCIDEVICEID id, UINT command);
// MCI_STATUS of item (MCI_STATUS_MODE, MCI_STATUS_POSITION, MCI_STATUS_LENGTH).
uintc status(MCIDEVICEID id, DWORD item, DWORD_PTR* value);

}  // namespace kpl::mci
