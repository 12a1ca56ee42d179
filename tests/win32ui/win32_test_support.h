#pragma once
// What the Win32 back end's tests share: the installed back end, the window
// of a dialog, the real message loop run until something happened, and keys
// delivered as the keyboard would to the window that has the focus.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "win32_backend.h"

namespace win32test {

ui::win32::Win32Backend& backend();
HWND handleOf(const ui::Dialog& dialog);

// Runs the back end's message loop until done() or the time limit; false at the limit.
bool runLoopUntil(const std::function<bool()>& done, int timeoutMs = 3000);
// Runs the loop until everything posted before this call has been handled.
void drainLoop();

// The key `vk` with the modifiers (ui::HotkeyModifier) held, pressed and
// released at `target` through the loop (the dialog manager and the hotkey
// keys see it as they would see the keyboard's).
void pressKey(HWND target, UINT vk, uintc modifiers = 0);

std::wstring textOf(HWND window);
std::wstring classOf(HWND window);

// A dialog that notes what reached its handlers.
class Recorder : public ui::Dialog {
 public:
  explicit Recorder(const ui::DialogTemplate& templ) : Dialog(templ) {}
  std::vector<std::string> notes;

 protected:
  void onOK() override;
  void onCancel() override;
  void onClose() override;
  void onCommand(int id) override;
  void onSysCommand(uintc id) override;
  void onTimer(int id) override;
  void onHotkey(int id) override;
  void onAppMessage(uintc message, std::uintptr_t wparam, std::intptr_t lparam) override;
};

}  // namespace win32test
