/*
 * Forwards each control command to the main window, looked up afresh on every call, so no pointer
 * outlives the window between commands. With no live window, status() answers with a default
 * Status.
 */
#include "program_control.h"

#include "kpltoolapp.h"
#include "kpltooldlg.h"

namespace {

class ProgramControl final : public control::Target {
 public:
  control::Status status() const override {
    const CkplToolDlg* window = mainWindow();
    return window != c_null ? window->status() : control::Status();
  }
  void delay(uintc seconds) override {
    if (CkplToolDlg* window = mainWindow()) window->delay(seconds);
  }
  void delayPeriod() override {
    if (CkplToolDlg* window = mainWindow()) window->delayPeriod();
  }
  void restNow() override {
    if (CkplToolDlg* window = mainWindow()) window->restNow();
  }
  void quit() override {
    if (CkplToolDlg* window = mainWindow()) window->quit();
  }
  void showStatusWindow() override {
    if (CkplToolDlg* window = mainWindow()) window->showStatusWindow();
  }

 private:
  // A non-null pointer is not enough: an object whose window is not open counts as no window.
  static CkplToolDlg* mainWindow() {
    CkplToolDlg* window = theApp().m_mainWindow;
    return window != c_null && window->isWindow() ? window : c_null;
  }
};

}  // namespace

control::Target& programControl() {
  static ProgramControl control;
  return control;
}
