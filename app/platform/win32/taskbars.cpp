#include "taskbars.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "top_level_windows.h"

namespace platform::win32 {

namespace {

// The window property of a hidden taskbar: the id of the process that hid it.
constexpr wchar_t c_hiddenByProperty[] = L"Quillrest.HiddenBy";

std::vector<HWND> currentTaskbars() {
  static const std::vector<std::u16string> classes{u"Shell_TrayWnd", u"Shell_SecondaryTrayWnd"};
  return windowsOfClasses(classes);
}

bool hasEnded(DWORD processId) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
  // Not to be opened: gone, unless another user's process has taken up the id.
  if (process == nullptr) return GetLastError() != ERROR_ACCESS_DENIED;
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

// Shown without being activated: the window the user works in keeps the keyboard.
void showAgain(HWND taskbar) {
  RemovePropW(taskbar, c_hiddenByProperty);
  showWithoutWaiting(taskbar, SW_SHOWNA);
}

}  // namespace

Taskbars::~Taskbars() { show(); }

bool Taskbars::hide() {
  const std::vector<HWND> taskbars = currentTaskbars();
  for (HWND taskbar : taskbars) {
    if (!IsWindowVisible(taskbar)) continue;
    if (std::find(m_hidden.begin(), m_hidden.end(), taskbar) != m_hidden.end()) continue;
    SetPropW(taskbar, c_hiddenByProperty,
             reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(GetCurrentProcessId())));
    if (showWithoutWaiting(taskbar, SW_HIDE)) m_hidden.push_back(taskbar);
  }
  return !taskbars.empty();
}

void Taskbars::show() {
  for (HWND taskbar : m_hidden) showAgain(taskbar);
  m_hidden.clear();
}

bool Taskbars::recoverAbandoned() {
  bool recovered = false;
  for (HWND taskbar : currentTaskbars()) {
    const auto hider =
        static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(GetPropW(taskbar, c_hiddenByProperty)));
    if (hider == 0 || hider == GetCurrentProcessId() || !hasEnded(hider)) continue;
    showAgain(taskbar);
    recovered = true;
  }
  return recovered;
}

}  // namespace platform::win32
