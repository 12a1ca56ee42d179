#pragma once
// ui::Dialog: a window made from a dialog template. A window class of the
// program derives from it and overrides the handlers it needs; the back end
// delivers the window system's events to those handlers.
//
// Lifetime: a modeless dialog lives from create() to destroy(); the object
// outlives its window and is deleted by its owner afterwards (or deletes
// itself in onPostDestroy). A modal dialog lives inside doModal(). Destroying
// the application's main window ends the event loop.

#include <cstdint>
#include <memory>
#include <vector>

#include "kpl/string_kpl.h"
#include "ui/backend.h"
#include "ui/dialog_template.h"
#include "ui/geometry.h"
#include "ui/messages.h"

namespace ui {

class DataExchange;
class Painter;

class Dialog : private WindowEvents {
 public:
  // The template must outlive the dialog (templates are static tables).
  explicit Dialog(const DialogTemplate& templ);
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;
  // Destroys a window that is still open, without calling its handlers.
  virtual ~Dialog();

  const DialogTemplate& dialogTemplate() const { return m_template; }
  Dialog* owner() const { return m_owner; }

  // Creates the window (modeless), runs onInitDialog and shows it when the
  // template says visible. false when a window exists already or no back end is installed.
  bool create(Dialog* owner = c_null);
  // Creates the window, runs onInitDialog, shows it modal and returns the
  // result given to endDialog; the window is destroyed before it returns.
  // -1 when it could not be created.
  int doModal(Dialog* owner = c_null);
  // Runs onDestroy, destroys the window, then onPostDestroy. false when there is no window.
  bool destroy();
  // Modal: ends doModal with the result. Modeless: hides the window.
  void endDialog(int result);
  bool isWindow() const { return m_peer != c_null; }
  bool isModal() const { return m_modal; }

  void show(ShowMode mode);
  bool isVisible() const;
  // Position and size in desktop pixels; flags (PosFlag) keep parts unchanged.
  void setPos(ZOrder z, int x, int y, int cx, int cy, uintc flags);
  Rect windowRect() const;
  Rect clientRect() const;

  // Starts (or restarts) the repeating timer `id`; onTimer(id) fires every
  // periodMs. false without a window.
  bool setTimer(int id, uintc periodMs);
  void killTimer(int id);
  // Asks for onEraseBackground (when erase) and onPaint on the next paint.
  void invalidate(bool erase = true);
  // Paints now if anything is invalid.
  void updateWindow();

  bool setItemText(int id, const kpl::String& text);
  kpl::String itemText(int id) const;
  // The number as an unsigned decimal text.
  bool setItemNumber(int id, uintc value);
  bool isChecked(int id) const;
  void setChecked(int id, bool checked);
  void setFocusItem(int id);

  void setTitle(const kpl::String& title);
  kpl::String title() const;
  void setIcon(const Icon& icon);
  void setForeground();
  void flash();
  // true: an application window with a taskbar button; false: a tool window without.
  void setTaskbarButton(bool appWindow);
  bool hasSystemMenu() const;
  // Appends an item (id, text) or, with an empty text, a separator to the window menu.
  void appendSystemMenuItem(uintc id, const kpl::String& text);

  // Queues a message for this window; the event loop delivers it after the
  // current handler has returned. Messages to a destroyed window are dropped.
  // c_msgClose, c_msgCommand (wparam: id), c_msgSysCommand (wparam: id) and
  // messages from c_msgApp on (onAppMessage) are understood.
  // false when there is no window or no back end.
  bool postMessage(uintc message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);

  // A system-wide hotkey for this window: onHotkey(id) when it is pressed.
  // It lapses when the window is destroyed. false when the desktop refused it
  // (it still arrives while this window holds the keyboard).
  bool registerHotkey(int id, uintc modifiers, char key);
  void unregisterHotkey(int id);

  // Opens the menu at `at` (desktop pixels); the chosen item arrives later
  // as a command to this window.
  void trackPopupMenu(const MenuTemplate& menu, Point at);

  // Data exchange: false when a field failed (it was reported and has the focus).
  bool updateData(bool saveAndValidate);

  // The back end's side of the window, for the framework's own classes.
  WindowPeer* peer() const { return m_peer.get(); }

 protected:
  // After the window is built, before it is shown. The default moves the data
  // into the controls (updateData(false)) and returns true.
  virtual bool onInitDialog();
  // Command c_idOk (OK button, Enter). Default: updateData(true), then endDialog(c_idOk).
  virtual void onOK();
  // Command c_idCancel (Cancel button, Escape). Default: endDialog(c_idCancel).
  virtual void onCancel();
  // The close box. Default: the Cancel command.
  virtual void onClose();
  // Every other command id.
  virtual void onCommand(int id);
  // Window menu items and the minimise box. Default: c_scMinimize minimises;
  // c_scClose is the close box.
  virtual void onSysCommand(uintc id);
  virtual void onTimer(int id);
  // Fills the background; returns true when it did. Default: false, and the
  // back end fills with the dialog colour.
  virtual bool onEraseBackground(Painter& painter);
  virtual void onPaint(Painter& painter);
  virtual void onHotkey(int id);
  // The window is about to go; its controls still exist.
  virtual void onDestroy();
  // The window is gone; the last thing the framework does with this object,
  // so an object that owns itself may delete itself here.
  virtual void onPostDestroy();
  // Messages from c_msgApp on, posted by postMessage.
  virtual void onAppMessage(uintc message, std::uintptr_t wparam, std::intptr_t lparam);
  // Tray icons owned by this window report here (see TrayIcon).
  virtual void onTrayNotify(int iconId, TrayEvent event, Point at);
  virtual void onTrayHostCreated();
  virtual void doDataExchange(DataExchange& exchange);

 private:
  friend class TrayIcon;

  // WindowEvents
  void windowCommand(int id) override;
  void windowClose() override;
  void windowSysCommand(uintc id) override;
  void windowTimer(int id) override;
  bool windowEraseBackground(Painter& painter) override;
  void windowPaint(Painter& painter) override;
  void windowHotkey(int id) override;

  bool createPeer(Dialog* owner, bool modal);
  void dispatchPosted(uintc message, std::uintptr_t wparam, std::intptr_t lparam);
  void dropHotkeys();

  const DialogTemplate& m_template;
  Dialog* m_owner = c_null;
  std::unique_ptr<WindowPeer> m_peer;
  bool m_modal = false;
  bool m_inModalLoop = false;
  bool m_modalEnded = false;
  int m_modalResult = c_idCancel;
  bool m_destroying = false;
  // Points at this object while it lives; posted messages and callbacks hold
  // weak references, so nothing reaches a deleted dialog.
  std::shared_ptr<Dialog*> m_self;
  // Bumped by every destroy, so messages posted to an earlier window are dropped.
  std::uint64_t m_generation = 0;
  std::vector<int> m_hotkeys;
};

// Where the mouse pointer is, in desktop pixels ({0, 0} without a back end).
Point cursorPos();

}  // namespace ui
