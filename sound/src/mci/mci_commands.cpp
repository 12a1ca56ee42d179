#include "mci_commands.h"

#include <digitalv.h>  // after mmsystem.h, which it builds on

#include <cwctype>
#include <string_view>

namespace kpl::mci {

namespace {

bool isMp3(std::wstring_view path) {
  constexpr std::wstring_view kExtension = L".mp3";
  if (path.size() < kExtension.size()) return false;
  const std::wstring_view tail = path.substr(path.size() - kExtension.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (std::towlower(tail[i]) != kExtension[i]) return false;
  }
  return true;
}

uintc send(MCIDEVICEID id, UINT command, DWORD_PTR flags, void* parameters) {
  return mciSendCommandW(id, command, flags, reinterpret_cast<DWORD_PTR>(parameters));
}

uintc sendOpen(const wchar_t* path, const wchar_t* type, DWORD_PTR flags, MCIDEVICEID* id) {
  MCI_OPEN_PARMSW parameters = {};
  parameters.lpstrElementName = path;
  parameters.lpstrDeviceType = type;
  if (type != c_null) flags |= MCI_OPEN_TYPE;
  const uintc error = send(0, MCI_OPEN, flags | MCI_OPEN_ELEMENT | MCI_WAIT, &parameters);
  *id = error == 0 ? parameters.wDeviceID : 0;
  return error;
}

// type null: the device the system chooses for the file's type.
uintc openShared(const wchar_t* path, const wchar_t* type, MCIDEVICEID* id) {
  const uintc error = sendOpen(path, type, MCI_OPEN_SHAREABLE, id);
  // waveaudio refuses to share its files.
  return error == MCIERR_UNSUPPORTED_FUNCTION ? sendOpen(path, type, 0, id) : error;
}

}  // namespace

uintc openFile(const wchar_t* path, MCIDEVICEID* id) {
  // The digital video device plays WAV as well as MP3, loops by itself and
  // tells the position heard; Wine's waveaudio tells the position written to
  // the output, and its stop lets the written sound play out. Whatever it
  // cannot play but an MP3 goes to the system's choice.
  uintc error = openShared(path, L"mpegvideo", id);
  if (error != 0 && error != MCIERR_FILE_NOT_FOUND && !isMp3(path)) error = openShared(path, c_null, id);
  if (error != 0) return error;
  MCI_SET_PARMS format = {};
  format.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
  error = send(*id, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, &format);
  if (error != 0) {
    close(*id);
    *id = 0;
  }
  return error;
}

uintc close(MCIDEVICEID id) { return simple(id, MCI_CLOSE); }

bool repeatsByItself(MCIDEVICEID id) {
  MCI_GETDEVCAPS_PARMS capability = {};
  capability.dwItem = MCI_GETDEVCAPS_DEVICE_TYPE;
  return send(id, MCI_GETDEVCAPS, MCI_GETDEVCAPS_ITEM | MCI_WAIT, &capability) == 0 &&
         capability.dwReturn == MCI_DEVTYPE_DIGITAL_VIDEO;
}

uintc play(MCIDEVICEID id, bool fromStart, bool repeat, HWND notifyWindow) {
  DWORD_PTR position = 0;
  DWORD_PTR length = 0;
  if (fromStart || (status(id, MCI_STATUS_POSITION, &position) == 0 &&
                    status(id, MCI_STATUS_LENGTH, &length) == 0 && position >= length)) {
    if (const uintc error = seekToStart(id)) return error;
  }
  MCI_DGV_PLAY_PARMS parameters = {};
  DWORD_PTR flags = repeat ? MCI_DGV_PLAY_REPEAT : 0;
  if (notifyWindow != c_null) {
    parameters.dwCallback = reinterpret_cast<DWORD_PTR>(notifyWindow);
    flags |= MCI_NOTIFY;
  }
  return send(id, MCI_PLAY, flags, &parameters);
}

uintc seekToStart(MCIDEVICEID id) {
  MCI_SEEK_PARMS parameters = {};
  return send(id, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, &parameters);
}

uintc simple(MCIDEVICEID id, UINT command) {
  MCI_GENERIC_PARMS parameters = {};
  return send(id, command, MCI_WAIT, &parameters);
}

uintc status(MCIDEVICEID id, DWORD item, DWORD_PTR* value) {
  MCI_STATUS_PARMS parameters = {};
  parameters.dwItem = item;
  const uintc error = send(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &parameters);
  if (error == 0) *value = parameters.dwReturn;
  return error;
}

}  // namespace kpl::mci
