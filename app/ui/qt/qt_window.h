#pragma once
// One dialog window of the Qt back end: a QDialog laid out from its template.
//
// Layout: the template font gives the base units (average width of the Latin
// letters and line height, see ui/dialog_units.h); every control is placed
// at its dialog-unit rectangle converted with them, and the client area gets
// the template's size the same way.
//
// Window kinds: a template with a caption becomes a normal window (title,
// window menu, close and minimise boxes as its style says). A borderless one
// that is topmost (by its style or by setPos) bypasses the window manager,
// so a full-screen program brought to the front cannot cover it; a
// c_styleNoActivate window never takes the focus; a c_styleKeyboardGrab
// window holds the desktop's keyboard and pointer while it is shown (see
// input_grabs.h). A window that bypasses the window manager is also handed to
// the back end's window mirror, when there is one (window_mirror.h). A tool window (no taskbar button) is a
// Qt::Tool window.

#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <map>
#include <memory>

#include "ui/backend.h"
#include "ui/dialog_units.h"

class QButtonGroup;
class QTimer;

namespace ui::qt {

class QtBackend;

class DialogWidget : public QDialog {
 public:
  DialogWidget(QtBackend& backend, WindowEvents& events, const DialogTemplate& templ);
  ~DialogWidget() override;

  // The window stops reporting (its dialog is gone).
  void detach();

  const DialogTemplate& dialogTemplate() const { return m_template; }
  QWidget* control(int id) const;
  QTimer* timer(int id) const;
  BaseUnits baseUnits() const { return m_base; }

  void setTopmost(bool topmost);
  void setToolWindow(bool tool);
  void setTimer(int id, uintc periodMs);
  void killTimer(int id);
  void markDirty() { m_dirty = true; }
  bool isDirty() const { return m_dirty; }
  void appendSystemMenuItem(uintc id, const QString& text);
  void setHotkeyKey(int id, uintc modifiers, char key);
  void clearHotkeyKey(int id);
  void showMinimizedOnRequest();
  bool isBypassing() const { return (windowFlags() & Qt::X11BypassWindowManagerHint) != 0; }
  bool grabsKeyboard() const { return (m_template.style & c_styleKeyboardGrab) != 0; }
  void setVisible(bool visible) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Hotkey {
    uintc modifiers;
    char key;
  };

  void buildControls();
  void applyFlags();
  void unmirror();

  QtBackend& m_backend;
  WindowEvents* m_events;
  const DialogTemplate& m_template;
  BaseUnits m_base;
  std::map<int, QWidget*> m_controls;
  std::map<int, QButtonGroup*> m_groups;  // first radio id -> its group
  std::map<int, QTimer*> m_timers;
  std::map<int, uintc> m_periods;  // timer id -> its period, which a cut first interval differs from
  std::map<int, Hotkey> m_hotkeys;
  QMenu m_systemMenu;
  bool m_topmost;
  bool m_tool;
  bool m_dirty = false;
  bool m_minimizing = false;
  bool m_grabPending = false;
  // Hidden while the window manager was still to map it: a manager that maps
  // it late (after our unmap) leaves it on screen, so the late map is undone.
  bool m_hiddenBeforeMapped = false;
};

class QtWindowPeer : public WindowPeer {
 public:
  QtWindowPeer(QtBackend& backend, WindowEvents& events, const DialogTemplate& templ);
  ~QtWindowPeer() override;

  DialogWidget* widget() const { return m_widget; }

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
  QtBackend& m_backend;
  QPointer<DialogWidget> m_widget;
};

}  // namespace ui::qt
