/*
 * Pumps the thread's messages, either until WM_QUIT or until a modal run ends, with both loops
 * sharing one dispatch step.
 */
#include "message_loop.h"

#include <windows.h>

#include "win32_window.h"

namespace ui::win32 {
namespace {

void dispatch(MSG& message) {
  HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  Win32WindowPeer* peer = root != nullptr ? Win32WindowPeer::fromHandle(root) : nullptr;
  if (peer != nullptr) {
    // A consumed hotkey must end here, since its handler may have destroyed the peer and its
    // window.
    if (peer->translateKey(message)) return;
    if (IsDialogMessageW(root, &message)) return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

int runMessageLoop() {
  MSG message;
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) return -1;
    dispatch(message);
  }
  return static_cast<int>(message.wParam);
}

void runModalLoop(const bool& ended) {
  MSG message;
  // The flag is read between messages, so a handler that sets it ends the loop without waiting for
  // another message.
  while (!ended) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == -1) return;
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    dispatch(message);
  }
}

}  // namespace ui::win32
