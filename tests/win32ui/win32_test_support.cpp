/*
 * Pumps the real Win32 message loop from inside a test until a condition holds or time runs out,
 * and feeds it synthetic keys. pressKey sets the modifiers, posts the key messages and calls
 * drainLoop, which posts a marker and hands runLoopUntil a condition on it. runLoopUntil polls its
 * condition from a 10 ms thread timer through the thread-local t_run. A nested run replaces that
 * pointer and puts the outer one back when it ends.
 */
#include "win32_test_support.h"

#include <chrono>

#include "message_loop.h"
#include "ui/desktop_services.h"
#include "win32_window.h"

namespace win32test {
namespace {

// The loop run by runLoopUntil, checked by a thread timer (a TIMERPROC has no context).
struct LoopRun {
  const std::function<bool()>* done;
  std::chrono::steady_clock::time_point deadline;
  bool ended = false;
  bool timedOut = false;
};
thread_local LoopRun* t_run = nullptr;

// Ticks after the end are ignored, so a result once set stays as it is. The condition is tested
// before the deadline: if both come true by the same tick, the run counts as a success.
void CALLBACK checkRun(HWND, UINT, UINT_PTR, DWORD) {
  if (t_run == nullptr || t_run->ended) return;
  if ((*t_run->done)()) {
    t_run->ended = true;
  } else if (std::chrono::steady_clock::now() >= t_run->deadline) {
    t_run->ended = true;
    t_run->timedOut = true;
  }
}

void setModifiers(uintc modifiers) {
  BYTE keys[256];
  GetKeyboardState(keys);
  // 0x80 is the high bit that marks a key as down in the thread's key table. Both the general and
  // the left-hand key are set, so code asking for either sees the modifier held.
  const auto hold = [&](int vk, bool down) { keys[vk] = down ? 0x80 : 0; };
  hold(VK_CONTROL, (modifiers & ui::c_modControl) != 0);
  hold(VK_LCONTROL, (modifiers & ui::c_modControl) != 0);
  hold(VK_MENU, (modifiers & ui::c_modAlt) != 0);
  hold(VK_LMENU, (modifiers & ui::c_modAlt) != 0);
  hold(VK_SHIFT, (modifiers & ui::c_modShift) != 0);
  hold(VK_LSHIFT, (modifiers & ui::c_modShift) != 0);
  SetKeyboardState(keys);
}

}  // namespace

ui::win32::Win32Backend& backend() { return *dynamic_cast<ui::win32::Win32Backend*>(ui::currentBackend()); }

HWND handleOf(const ui::Dialog& dialog) {
  auto* peer = dynamic_cast<ui::win32::Win32WindowPeer*>(dialog.peer());
  return peer != nullptr ? peer->handle() : nullptr;
}

bool runLoopUntil(const std::function<bool()>& done, int timeoutMs) {
  if (done()) return true;
  LoopRun run{&done, std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)};
  LoopRun* outer = t_run;
  t_run = &run;
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, &checkRun);
  ui::win32::runModalLoop(run.ended);
  KillTimer(nullptr, timer);
  t_run = outer;
  return !run.timedOut;
}

void drainLoop() {
  bool drained = false;
  backend().post([&] { drained = true; });
  runLoopUntil([&] { return drained; });
}

void pressKey(HWND target, UINT vk, uintc modifiers) {
  setModifiers(modifiers);
  // Held Alt turns keys into system keys, as the keyboard driver does.
  const bool alt = (modifiers & ui::c_modAlt) != 0;
  // In lParam the low word is the repeat count 1 and bit 29 (0x20000000) says Alt is down. A
  // release adds bits 30 and 31, which gives 0xE0000001 with Alt and 0xC0000001 without.
  PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, alt ? 0x20000001 : 1);
  PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk, alt ? 0xE0000001 : 0xC0000001);
  // Both messages must be handled while the modifiers still read as held, so the loop is drained
  // before they are cleared.
  drainLoop();
  setModifiers(0);
}

std::wstring textOf(HWND window) {
  wchar_t text[512] = L"";
  GetWindowTextW(window, text, 512);
  return text;
}

std::wstring classOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

void Recorder::onOK() {
  notes.push_back("ok");
  Dialog::onOK();
}

void Recorder::onCancel() {
  notes.push_back("cancel");
  Dialog::onCancel();
}

void Recorder::onClose() {
  notes.push_back("close");
  Dialog::onClose();
}

void Recorder::onCommand(int id) { notes.push_back("command " + std::to_string(id)); }

void Recorder::onSysCommand(uintc id) {
  notes.push_back("syscommand " + std::to_string(id));
  Dialog::onSysCommand(id);
}

void Recorder::onTimer(int id) { notes.push_back("timer " + std::to_string(id)); }

void Recorder::onHotkey(int id) { notes.push_back("hotkey " + std::to_string(id)); }

void Recorder::onAppMessage(uintc message, std::uintptr_t, std::intptr_t) {
  notes.push_back("app " + std::to_string(message));
}

}  // namespace win32test
