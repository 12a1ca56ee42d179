#pragma once
// Message numbers, command ids and modes of the dialog framework. The values
// are the classic desktop ones, so a window's code reads the same on every
// back end and a native Windows back end passes them straight through.

#include <cstdint>

#include "kpl/types_kpl.h"

namespace ui {

// Messages a window can post to itself or to another window (Dialog::postMessage).
constexpr uintc c_msgClose = 0x0010;       // as the close box: onClose
constexpr uintc c_msgCommand = 0x0111;     // wparam: the command id
constexpr uintc c_msgSysCommand = 0x0112;  // wparam: the system command id
constexpr uintc c_msgApp = 0x8000;         // first of the program's own messages: onAppMessage

// Command ids of the standard buttons.
constexpr int c_idOk = 1;
constexpr int c_idCancel = 2;
constexpr int c_idYes = 6;
constexpr int c_idNo = 7;

// System commands (the low four bits are reserved and masked off by receivers).
constexpr uintc c_scMinimize = 0xF020;
constexpr uintc c_scClose = 0xF060;

enum class ShowMode {
  Hide,
  Show,        // shows and activates, keeping minimised/normal state
  ShowNormal,  // shows, activates and restores from minimised
  ShowNoActivate,
  Minimize,
};

// The stacking part of Dialog::setPos.
enum class ZOrder {
  Unchanged,
  Topmost,    // above every window that is not topmost, and stays there
  NoTopmost,  // back among ordinary windows
};

// Flags of Dialog::setPos, combined with |.
enum PosFlag : uintc {
  c_posNoSize = 0x1,
  c_posNoMove = 0x2,
  c_posNoActivate = 0x10,
};

// What the mouse did on a tray icon; the values are the mouse messages.
enum class TrayEvent : uintc {
  MouseMove = 0x200,
  LeftButtonDown = 0x201,
  LeftButtonDoubleClick = 0x203,
  RightButtonDown = 0x204,
};

// Message box styles, combined with |: one button set and at most one icon.
enum MessageBoxStyle : uintc {
  c_mbOk = 0x0,
  c_mbOkCancel = 0x1,
  c_mbYesNo = 0x4,
  c_mbIconError = 0x10,
  c_mbIconQuestion = 0x20,
  c_mbIconWarning = 0x30,
  c_mbIconInformation = 0x40,
};
constexpr uintc c_mbButtonMask = 0xF;
constexpr uintc c_mbIconMask = 0xF0;

}  // namespace ui
