#pragma once
// A recording back end for the dialog framework: no display, everything a
// window does is kept as a (tick, window, operation) record, and the test
// plays the user and the event loop:
//
//   ui::fake::FakeBackend fake;        // installs itself, uninstalls at scope end
//   MyDialog dlg;  dlg.create();
//   fake.advanceTick();                // tick 1: every running timer fires once
//   fake.click(dlg, 1);                // the user presses button 1
//   fake.runPending();                 // posted messages are delivered now
//   EXPECT_TRUE(fake.has("102", "show(hide)")) << fake.dump();
//
// Windows are named by their template id ("102"), tray icons "tray<id>", the
// desktop services "desktop" and everything else "app". Texts in records are
// UTF-8, quoted. Message boxes and popup menus answer from queues (an empty
// queue: c_idOk / dismissed); a modal run calls the script the test
// registered for its template (onModal) and ends with what the script made
// the dialog end with, or Cancel. Timers fire only when the test says.
//
// Operations as recorded (user actions start with "user "):
//   window  create | create(owner=102) | destroy | runModal | endModal(1) | show(hide|show|normal|
//           noactivate|minimize) | setPos(topmost|notopmost|same,x,y,cx,cy,0x13) | setTimer(0,1000) |
//           killTimer(0) | invalidate(erase) | invalidate | update | paint | setItemText(1000,"...") |
//           setChecked(1004,1) | focus(1002) | setTitle("...") | setIcon(128) | foreground | flash |
//           taskbarButton(app|tool) | systemMenu(separator) | systemMenu(0x10,"...") |
//           hotkeyKey(id,0x3,U) | clearHotkeyKey(id) | messageBox("text","caption",0x30)=1 |
//           popupMenu(129,x,y)=32774
//   tray128 add(128,"tip") | tooltip("...") | balloon("title","text",10000) | remove
//   app     grabDesktop | notify("title","text") | eventLoop | eventLoop ran dry | quit(0) |
//           messageBox(...) without an owner
// Painting returns its own list: fill(l,t,r,b,#rrggbb) | bitmap(WxH,l,t,r,b) | font("face",200) |
//   extent("15")=20x25 | textColor(#ff0000) | transparent(1) | text(x,y,"15") | defaultErase.
// The fake's fonts: each UTF-16 unit is pointTenths / 20 pixels wide, a line pointTenths / 8 high.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/dialog.h"
#include "ui/dialog_units.h"

namespace ui::fake {

struct Record {
  int tick = 0;
  std::string window;
  std::string op;
};

// UTF-16 text as UTF-8, for records and messages.
std::string toUtf8(const kpl::String& text);

// The state of one fake window, as the test may inspect it.
struct WindowState {
  int templateId = 0;
  bool visible = false;
  bool minimized = false;
  bool topmost = false;
  bool taskbarButton = false;
  bool modal = false;
  Rect rect;  // the frame in desktop pixels; the fake's frame is the client area
  std::string title;
  int focusItem = 0;
  Icon icon;
  int flashCount = 0;
  std::map<int, std::string> texts;  // control id -> UTF-8 text
  std::map<int, bool> checked;
  std::map<int, uintc> timers;                            // id -> period in ms
  std::vector<std::pair<uintc, std::string>> systemMenu;  // (id, text); text "" is a separator
  bool needsPaint = false;
  bool needsErase = false;
};

struct TrayState {
  bool added = false;
  Icon icon;
  std::string tooltip;
  std::string balloonTitle;
  std::string balloonText;
  uintc balloonTimeoutMs = 0;
  const MenuTemplate* menu = nullptr;
};

class FakeBackend;
class FakeTrayIcon;

// One fake window: its state and what the user can do to it.
class FakeWindow : public WindowPeer {
 public:
  FakeWindow(FakeBackend& backend, WindowEvents& events, const DialogTemplate& templ, FakeWindow* owner);
  ~FakeWindow() override;

  const WindowState& state() const { return m_state; }
  const DialogTemplate& dialogTemplate() const { return m_template; }
  const std::string& name() const { return m_name; }

  // The user: see FakeBackend.
  void click(int id);
  void pressEnter();
  void pressEscape();
  void pressClose();
  void chooseSystemCommand(uintc id);
  void type(int id, const kpl::String& text);
  void check(int id);
  bool pressHotkey(int id);
  bool fireTimer(int id);
  std::vector<std::string> paint();

  // WindowPeer
  int runModal() override;
  void endModal(int result) override;
  void show(ShowMode mode) override;
  bool isVisible() const override { return m_state.visible; }
  void setPos(ZOrder z, const Rect& rect, uintc flags) override;
  Rect windowRect() const override { return m_state.rect; }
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
  friend class FakeBackend;
  void record(const std::string& op);

  FakeBackend& m_backend;
  WindowEvents& m_events;
  const DialogTemplate& m_template;
  std::string m_name;
  WindowState m_state;
  std::map<int, kpl::String> m_texts;
  std::map<int, std::string> m_hotkeys;
  kpl::String m_title;
  bool m_titleSet = false;
  std::uint64_t m_serial = 0;
  bool m_modalEnded = false;
  int m_modalResult = 0;
};

class FakeBackend : public Backend {
 public:
  // Base units of every fake window; with 8 x 16 one dialog unit is 2 x 2 pixels.
  static constexpr BaseUnits c_baseUnits{8, 16};
  static constexpr Rect c_screen{0, 0, 1280, 800};

  FakeBackend();
  ~FakeBackend() override;

  // --- the clock of the records and the timers
  int tick() const { return m_tick; }
  void setTick(int tick) { m_tick = tick; }
  // The next tick: every timer running when it starts fires once, windows in
  // the order they were created, timers by id.
  void advanceTick();

  // --- the event loop
  // Delivers posted messages in order, also those posted meanwhile; returns how many.
  int runPending();
  std::size_t pendingCount() const { return m_pending.size(); }
  // While the event loop runs with nothing pending, this is called; it
  // returns false to end the loop (with exit code -1).
  void setIdle(std::function<bool()> idle) { m_idle = std::move(idle); }
  bool quitCalled() const { return m_quit; }
  // The system asks the program to end (a signal): the termination handler
  // is posted; false when none is set.
  bool requestTermination();
  int exitCode() const { return m_exitCode; }

  // --- the user (each also exists on FakeWindow, for modal scripts)
  // Presses the button with this id (a command to the window).
  void click(const Dialog& dialog, int id) { window(dialog).click(id); }
  // Enter: the default button's command (OK when there is none). Escape: Cancel.
  void pressEnter(const Dialog& dialog) { window(dialog).pressEnter(); }
  void pressEscape(const Dialog& dialog) { window(dialog).pressEscape(); }
  // The close box, or Alt+F4.
  void pressClose(const Dialog& dialog) { window(dialog).pressClose(); }
  // An item of the window menu, or c_scMinimize for the minimise box.
  void chooseSystemCommand(const Dialog& dialog, uintc id) { window(dialog).chooseSystemCommand(id); }
  // Types into a control, replacing its text.
  void type(const Dialog& dialog, int id, const kpl::String& text) { window(dialog).type(id, text); }
  // Clicks a check box (toggles it) or a radio button (checks it, clearing its group).
  void check(const Dialog& dialog, int id) { window(dialog).check(id); }
  // The hotkey combination pressed while the window holds the keyboard;
  // false when the window has no such hotkey.
  bool pressHotkey(const Dialog& dialog, int id) { return window(dialog).pressHotkey(id); }
  // Fires one timer of the window; false when it is not running.
  bool fireTimer(const Dialog& dialog, int id) { return window(dialog).fireTimer(id); }
  // Paints the window now (erase, then paint) and returns the painter's operations.
  std::vector<std::string> paint(const Dialog& dialog) { return window(dialog).paint(); }
  // The mouse on a tray icon, at the pointer (an XEmbed tray) or at the point
  // the tray host gives (a StatusNotifierItem host); false when no such icon is shown.
  bool trayEvent(int iconId, TrayEvent event) { return trayEvent(iconId, event, m_cursor); }
  bool trayEvent(int iconId, TrayEvent event, Point at);
  // An item of the icon's menu chosen in the tray host's own menu; false
  // when no such icon is shown or its menu has no such item.
  bool chooseTrayMenuItem(int iconId, int commandId);
  // A tray host (re)starts: every icon is gone and their owners hear of it.
  // It is then present, as it is from the start unless the test takes it away.
  void restartTrayHost();
  void setTrayHostPresent(bool present) { m_trayHostPresent = present; }
  void setCursorPos(Point at) { m_cursor = at; }

  // --- answers
  void queueMessageBoxAnswer(int answer) { m_messageBoxAnswers.push_back(answer); }
  void queueMenuChoice(int id) { m_menuChoices.push_back(id); }
  // The next modal run of this template calls the script after onInitDialog.
  void onModal(int templateId, std::function<void(FakeWindow&)> script);

  // --- what happened
  const std::vector<Record>& records() const { return m_records; }
  std::vector<std::string> ops(const std::string& window) const;
  // Records as "tick window op" lines, for failure messages.
  std::string dump() const;
  int count(const std::string& window, const std::string& op) const;
  bool has(const std::string& window, const std::string& op) const { return count(window, op) > 0; }
  void clearRecords() { m_records.clear(); }
  void record(const std::string& window, const std::string& op);

  // The dialog's live window; the test fails (assertion) when it has none.
  FakeWindow& window(const Dialog& dialog) const;
  const WindowState& state(const Dialog& dialog) const { return window(dialog).state(); }
  const TrayState* tray(int iconId) const;
  // Live windows of a template.
  int windowCount(int templateId) const;
  // The live windows, in creation order.
  const std::vector<FakeWindow*>& windows() const { return m_windows; }

  // --- Backend
  std::unique_ptr<WindowPeer> createWindow(WindowEvents& events, const DialogTemplate& templ,
                                           WindowPeer* owner) override;
  std::unique_ptr<TrayIconPeer> createTrayIcon(TrayEvents& events, int iconId) override;
  int messageBox(WindowPeer* owner, const MessageBoxRequest& request) override;
  int trackPopupMenu(const MenuTemplate& menu, Point at, WindowPeer& owner) override;
  Point cursorPos() const override { return m_cursor; }
  std::unique_ptr<Bitmap> grabDesktop() override;
  void notify(const kpl::String& title, const kpl::String& text) override;
  void post(std::function<void()> task) override;
  void setTerminationHandler(std::function<void()> handler) override;
  int runEventLoop() override;
  void quit(int exitCode) override;

 private:
  friend class FakeWindow;
  friend class FakeTrayIcon;

  int m_tick = 0;
  std::vector<Record> m_records;
  std::deque<std::function<void()>> m_pending;
  std::function<bool()> m_idle;
  std::function<void()> m_terminationHandler;
  bool m_quit = false;
  int m_exitCode = 0;
  Point m_cursor;
  std::deque<int> m_messageBoxAnswers;
  std::deque<int> m_menuChoices;
  std::multimap<int, std::function<void(FakeWindow&)>> m_modalScripts;
  std::uint64_t m_serials = 0;
  std::vector<FakeWindow*> m_windows;
  std::map<int, FakeTrayIcon*> m_trays;
  std::map<int, TrayState> m_trayStates;
  bool m_trayHostPresent = true;
};

}  // namespace ui::fake
