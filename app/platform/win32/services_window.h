#pragma once
// The desktop services' own hidden top-level window on the user-interface
// thread: the system sends it the hotkeys, the shell's appbar news and its
// broadcasts, and it runs posted tasks. A top-level window, not a
// message-only one, because broadcasts such as "TaskbarCreated" reach only
// top-level windows.

#include <windows.h>

#include <deque>
#include <functional>

#include "hidden_window.h"

namespace platform::win32 {

class ServicesWindow {
 public:
  // Sees each message first; true when it handled the message.
  using MessageHandler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)>;

  explicit ServicesWindow(MessageHandler handler);
  ServicesWindow(const ServicesWindow&) = delete;
  ServicesWindow& operator=(const ServicesWindow&) = delete;
  // Tasks not yet run are dropped.
  ~ServicesWindow() = default;

  HWND handle() const { return m_window.handle(); }

  // Runs the task from the thread's message loop, after the current message
  // handling has returned: a task may run a modal loop, and a message sent by
  // another process (the shell) must be answered first.
  void post(std::function<void()> task);

 private:
  void runOnePosted();

  MessageHandler m_handler;
  std::deque<std::function<void()>> m_posted;
  // Last: made once the handler and the queue exist, gone before them.
  HiddenWindow m_window;
};

}  // namespace platform::win32
