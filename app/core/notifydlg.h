#pragma once
// The rest lock screen: a borderless window over every screen for the whole
// rest. It shows the rest left, hides the panels, keeps itself (or the
// question window) on top and the system monitors minimised, holds the
// keyboard and the pointer, and in home mode loops the rest music and
// switches the display off after a few seconds. It never ends a rest itself:
// Ctrl+Alt+U opens the question window, whose right answer asks the main
// window to. Closing it puts everything back.

#include <cstdint>
#include <memory>

#include "askdlg.h"
#include "ui/dialog.h"
#include "ui/painter.h"
#include "ui/screens.h"

class CkplToolDlg;

class CNotifyDlg : public ui::Dialog {
 public:
  static constexpr int c_hotkeyId = 0xC000;
  // Ticks after which home mode switches the display off.
  static constexpr uintc c_displayOffTick = 6;

  explicit CNotifyDlg(CkplToolDlg& owner);
  // Puts the desktop back if the window is still open.
  ~CNotifyDlg() override;

  uintc tickCount() const { return m_tickCount; }
  bool isDisplaySwitchedOff() const { return m_displaySwitchedOff; }
  // The open question window, or null.
  CAskDlg* questionWindow() const;
  // The rest left as the countdown shows it.
  kpl::String remainingText() const;

 protected:
  bool onInitDialog() override;
  // Enter, Escape, Alt+F4 and the close box change nothing.
  void onOK() override;
  void onCancel() override;
  void onTimer(int id) override;
  bool onEraseBackground(ui::Painter& painter) override;
  void onPaint(ui::Painter& painter) override;
  void onHotkey(int id) override;
  void onAppMessage(uintc message, std::uintptr_t wparam, std::intptr_t lparam) override;
  void onDestroy() override;

 private:
  static constexpr uintc c_msgStartMusic = ui::c_msgApp + 1;

  // Home mode's rest music, once per lock screen.
  void startMusic();
  // Over every screen of the layout.
  void cover(const ui::ScreenLayout& layout);

  CkplToolDlg& m_owner;
  std::unique_ptr<ui::Bitmap> m_snapshot;
  uintc m_tickCount = 0;
  bool m_displaySwitchedOff = false;
  bool m_musicDue = false;
  ui::Font m_font;
  // The screens as the last tick found them.
  ui::ScreenLayout m_screens;
  // Kept after its window is gone until the next one or the lock screen's end.
  std::unique_ptr<CAskDlg> m_question;
};
