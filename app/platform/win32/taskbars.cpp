#include "taskbars.h"

#include <algorithm>
#include <string>

#include "top_level_windows.h"

namespace platform::win32 {

Taskbars::~Taskbars() { show(); }

bool Taskbars::hide() {
  static const std::vector<std::u16string> classes{u"Shell_TrayWnd", u"Shell_SecondaryTrayWnd"};
  const std::vector<HWND> taskbars = windowsOfClasses(classes);
  for (HWND taskbar : taskbars) {
    if (!IsWindowVisible(taskbar)) continue;
    if (std::find(m_hidden.begin(), m_hidden.end(), taskbar) != m_hidden.end()) continue;
    if (showWithoutWaiting(taskbar, SW_HIDE)) m_hidden.push_back(taskbar);
  }
  return !taskbars.empty();
}

void Taskbars::show() {
  // Not activated: the window the user works in keeps the keyboard.
  for (HWND taskbar : m_hidden) showWithoutWaiting(taskbar, SW_SHOWNA);
  m_hidden.clear();
}

}  // namespace platform::win32
