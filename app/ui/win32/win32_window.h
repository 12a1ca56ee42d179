#pragma once
// One dialog window of the Win32 back end: a real dialog made by
// CreateDialogIndirectParamW from the template built in memory, hidden until
// the framework shows it. Its dialog procedure reports to the WindowEvents;
// the back end's message loop gives it Tab, Enter and Escape
// (IsDialogMessageW) and the hotkey keys (translateKey).
//
// Painting is double-buffered: the window keeps a back buffer of its client
// size, erases and paints into it and copies it to the screen in one BitBlt,
// so the once-a-second repaint of a full-screen window does not flicker.

#include <windows.h>

#include <map>
#include <set>

#include "ui/backend.h"
#include "window_timers.h"

namespace ui::win32 {

class Win32WindowPeer : public WindowPeer {
 public:
  // Null when the window could not be created.
  static std::unique_ptr<Win32WindowPeer> create(TimerPhase& phase, WindowEvents& events,
                                                 const DialogTemplate& templ, HWND owner);
  ~Win32WindowPeer() override;

  // The peer of one of this back end's windows, or null.
  static Win32WindowPeer* fromHandle(HWND window);
  HWND handle() const { return m_window; }
  // A key message for this window that is one of its hotkey keys: reported
  // as windowHotkey, and true (the message is used up).
  bool translateKey(const MSG& message);

  int runModal() override;
  void endModal(int result) override;
  void show(ShowMode mode) override;
  bool isVisible() const override;
  void setPos(ZOrder z, const Rect& rect, uintc flags) override;
  Rect windowRect() const override;
  Rect clientRect() const override;
  void setTimer(int id, uintc periodMs) override;
  void killTimer(int id) override;
  void invalidate(bool erase) override;
  void update() override;
  bool setItemText(int id, const kpl::String& text) override;
  kpl::String itemText(int id) const override;
  bool isChecked(int id) const override;
  void setChecked(int id, bool checked) override;
  void setFocusItem(int id) override;
  void setTitle(const kpl::String& title) override;
  kpl::String title() const override;
  void setIcon(const Icon& icon) override;
  void setForeground() override;
  void flash() override;
  void setTaskbarButton(bool appWindow) override;
  void appendSystemMenuItem(uintc id, const kpl::String& text) override;
  void setHotkeyKey(int id, uintc modifiers, char key) override;
  void clearHotkeyKey(int id) override;

 private:
  struct Hotkey {
    uintc modifiers;
    char key;
  };
  // The state of a runModal in progress, on its stack.
  struct ModalRun {
    bool ended = false;
    bool windowGone = false;
    int result = c_idCancel;
    HWND disabledOwner = nullptr;
  };

  Win32WindowPeer(TimerPhase& phase, WindowEvents& events, const DialogTemplate& templ, HWND owner);
  static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void command(WPARAM wParam, LPARAM lParam);
  bool sysCommand(WPARAM wParam);
  void timer(int id);
  void paint();
  bool noActivate() const { return (m_template.style & c_styleNoActivate) != 0; }
  static void enableOwner(ModalRun& run);

  TimerPhase& m_phase;
  WindowEvents* m_events;
  const DialogTemplate& m_template;
  HWND m_window = nullptr;
  HWND m_owner;
  WindowTimers m_timers;
  std::map<int, Hotkey> m_hotkeys;
  std::set<uintc> m_systemMenuIds;
  ModalRun* m_modalRun = nullptr;
  HBITMAP m_backBuffer = nullptr;
  Size m_backBufferSize;
  bool m_erasePending = true;
};

}  // namespace ui::win32
