#pragma once
// Windows of the Qt back end on the private X server, seen from outside
// through a probe connection while the event loop runs.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>
#include <string>
#include <vector>

#include "qt_backend.h"
#include "qt_window.h"
#include "ui/dialog.h"
// After Qt's headers: Xlib macros (None, Bool, CursorShape) break them.
#include "desktop_probe.h"

namespace x11test {

inline ui::qt::QtBackend& qtBackend() { return *dynamic_cast<ui::qt::QtBackend*>(ui::currentBackend()); }

inline ui::qt::DialogWidget* widgetOf(const ui::Dialog& dialog) {
  auto* peer = dynamic_cast<ui::qt::QtWindowPeer*>(dialog.peer());
  return peer != nullptr ? peer->widget() : nullptr;
}

// A dialog that notes what reaches it and closes on nothing, like a lock screen.
class NotingDialog : public ui::Dialog {
 public:
  explicit NotingDialog(const ui::DialogTemplate& templ) : Dialog(templ) {}
  std::vector<std::string> notes;

 protected:
  void onOK() override { notes.push_back("ok"); }
  void onCancel() override { notes.push_back("cancel"); }
  void onClose() override { notes.push_back("close"); }
  void onCommand(int id) override { notes.push_back("command " + std::to_string(id)); }
  void onHotkey(int id) override { notes.push_back("hotkey " + std::to_string(id)); }
};

class QtDesktopTest : public ::testing::Test {
 protected:
  // Runs the event loop until the condition holds; false after the limit.
  static bool pumpUntil(const std::function<bool()>& condition, int limitMs = 10000) {
    QDeadlineTimer deadline(limitMs);
    while (!condition()) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }
  // Lets the event loop run for a while, for things that must not happen.
  static void pumpFor(int ms) {
    pumpUntil([] { return false; }, ms);
  }

  // Another program's attempt at the keyboard (pointer): refused while ours holds it.
  bool keyboardTaken() const { return !tryAndRelease(&DesktopProbe::grabKeyboard); }
  bool pointerTaken() const { return !tryAndRelease(&DesktopProbe::grabPointer); }

  DesktopProbe m_probe;

 private:
  bool tryAndRelease(bool (DesktopProbe::*grab)() const) const {
    const bool granted = (m_probe.*grab)();
    if (granted) m_probe.ungrab();
    return granted;
  }
};

}  // namespace x11test
