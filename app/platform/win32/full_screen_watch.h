#pragma once
// News of a full-screen program in front, from the shell: the services'
// window is registered as an appbar that asks for no space, and the shell
// sends it ABN_FULLSCREENAPP as full-screen programs come and go. Only changes
// are reported; the state at the start comes from the shell's notification
// state.

#include <windows.h>

#include <functional>

namespace platform::win32 {

class FullScreenWatch {
 public:
  using Report = std::function<void(bool otherProgramInFront)>;

  // `callbackMessage`: the message the shell sends its news to `window` with.
  FullScreenWatch(HWND window, UINT callbackMessage) : m_window(window), m_callbackMessage(callbackMessage) {}
  FullScreenWatch(const FullScreenWatch&) = delete;
  FullScreenWatch& operator=(const FullScreenWatch&) = delete;
  ~FullScreenWatch();

  // Starts (or with an empty report stops) watching. A full-screen program
  // already in front is reported at once, from inside this call.
  void watch(Report report);
  // The shell's news, as the window received it with the callback message.
  void noteNews(WPARAM notification, LPARAM argument);
  // A (re)started shell knows no appbars yet: registers again while watching.
  void registerAgain();

 private:
  bool registerAppBar();
  void removeAppBar();
  void change(bool inFront);

  HWND m_window;
  UINT m_callbackMessage;
  Report m_report;
  bool m_registered = false;
  bool m_inFront = false;
};

}  // namespace platform::win32
