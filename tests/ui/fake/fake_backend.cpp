/*
 * Replaces the windowing system in tests: windows, tray icons, message boxes and the event loop
 * exist only in memory. Operations on them are written to one log in the backend and change a
 * state that tests can read. In the other direction, methods such as click and trayEvent play the
 * user and call the event interfaces directly, while modal runs, message boxes and popup menus
 * take answers queued beforehand. Windows and tray icons register raw pointers with the backend
 * and withdraw them on destruction, so the backend must outlive them. Posted tasks wait for
 * runPending or runEventLoop.
 */
#include "fake_backend.h"

#include <cstdio>
#include <sstream>
#include <utility>

#include "kpl/assert_kpl.h"
#include "ui/painter.h"

namespace ui::fake {
namespace {

// Escapes newlines so that they cannot split a record over two lines of dump(). Other characters,
// quotes included, are copied as they are.
std::string quoted(const kpl::String& text) {
  std::string out = "\"";
  for (char ch : toUtf8(text)) {
    if (ch == '\n') {
      out += "\\n";
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string hex(uintc value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%x", value);
  return buffer;
}

std::string colorText(Color color) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", color.red, color.green, color.blue);
  return buffer;
}

std::string rectText(const Rect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

const char* showModeText(ShowMode mode) {
  switch (mode) {
    case ShowMode::Hide:
      return "hide";
    case ShowMode::Show:
      return "show";
    case ShowMode::ShowNormal:
      return "normal";
    case ShowMode::ShowNoActivate:
      return "noactivate";
    case ShowMode::Minimize:
      return "minimize";
  }
  return "?";
}

const char* zOrderText(ZOrder z) {
  switch (z) {
    case ZOrder::Unchanged:
      return "same";
    case ZOrder::Topmost:
      return "topmost";
    case ZOrder::NoTopmost:
      return "notopmost";
  }
  return "?";
}

class FakeBitmap : public Bitmap {
 public:
  explicit FakeBitmap(Size size) : m_size(size) {}
  Size size() const override { return m_size; }

 private:
  Size m_size;
};

// Every element is pointTenths / 20 pixels wide and a line is pointTenths / 8
// pixels high (a 20-point font: 10 x 25), so tests can work positions out.
class FakePainter : public Painter {
 public:
  FakePainter(Rect client, Font font) : m_client(client), m_font(std::move(font)) {}

  // Drawing calls in the order they were made; paint() returns this list to the test.
  std::vector<std::string> ops;

  Rect clientRect() const override { return m_client; }
  void fillRect(const Rect& rect, Color color) override {
    ops.push_back("fill(" + rectText(rect) + "," + colorText(color) + ")");
  }
  void drawBitmap(const Bitmap& bitmap, const Rect& area) override {
    const Size size = bitmap.size();
    ops.push_back("bitmap(" + std::to_string(size.cx) + "x" + std::to_string(size.cy) + "," + rectText(area) +
                  ")");
  }
  void setFont(const Font& font) override {
    // The font must be kept, because textExtent computes its result from the one set last.
    m_font = font;
    ops.push_back("font(" + quoted(font.face) + "," + std::to_string(font.pointTenths) + ")");
  }
  Size textExtent(const kpl::String& text) override {
    // Multiplying before dividing drops the remainder only once for the whole text: 3 elements at
    // 85 tenths give 255 / 20 = 12 wide and 85 / 8 = 10 high.
    const Size size{static_cast<int>(text.length()) * m_font.pointTenths / 20, m_font.pointTenths / 8};
    ops.push_back("extent(" + quoted(text) + ")=" + std::to_string(size.cx) + "x" + std::to_string(size.cy));
    return size;
  }
  void setTextColor(Color color) override { ops.push_back("textColor(" + colorText(color) + ")"); }
  void setTransparentBackground(bool transparent) override {
    ops.push_back(std::string("transparent(") + (transparent ? "1" : "0") + ")");
  }
  void textOut(Point at, const kpl::String& text) override {
    ops.push_back("text(" + std::to_string(at.x) + "," + std::to_string(at.y) + "," + quoted(text) + ")");
  }

 private:
  Rect m_client;
  Font m_font;
};

}  // namespace

std::string toUtf8(const kpl::String& text) {
  // The length is passed on explicitly, so building the std::string does not stop at a zero byte.
  const kpl::String utf8 = kpl::StringC::wstrToUtf8(text);
  return std::string(utf8.narrowData(), utf8.length());
}

// ---------------------------------------------------------------- FakeWindow

FakeWindow::FakeWindow(FakeBackend& backend, WindowEvents& events, const DialogTemplate& templ,
                       FakeWindow* owner)
    : m_backend(backend), m_events(events), m_template(templ), m_name(std::to_string(templ.id)) {
  m_state.templateId = templ.id;
  // A new window starts at the origin with the template's size converted to pixels; only setPos
  // moves or resizes it afterwards.
  const Size size = dialogSizeToPixels(templ, FakeBackend::c_baseUnits);
  m_state.rect = Rect{0, 0, size.cx, size.cy};
  m_state.title = toUtf8(kpl::String(templ.title));
  m_state.topmost = (templ.style & c_styleTopmost) != 0;
  // A tool window starts without a taskbar button. Any other window gets one if it has the app
  // style or no owner.
  m_state.taskbarButton =
      (templ.style & c_styleToolWindow) == 0 && ((templ.style & c_styleAppWindow) != 0 || owner == c_null);
  for (const ControlTemplate& control : templ.controls) {
    // Texts are keyed by control id. Controls with c_idStatic are left out, so they have no entry
    // for itemText to find.
    if (control.id == c_idStatic) continue;
    m_texts[control.id] = kpl::String(control.text);
    m_state.texts[control.id] = toUtf8(m_texts[control.id]);
  }
  // The serial identifies this window for advanceTick, which must find it again after event
  // handlers have run.
  m_serial = ++backend.m_serials;
  backend.m_windows.push_back(this);
  record(owner != c_null ? "create(owner=" + owner->name() + ")" : "create");
}

// The pointer has to leave the backend's list here, otherwise advanceTick and windowCount would
// reach a destroyed window.
FakeWindow::~FakeWindow() {
  record("destroy");
  auto& windows = m_backend.m_windows;
  for (auto it = windows.begin(); it != windows.end(); ++it) {
    if (*it == this) {
      windows.erase(it);
      break;
    }
  }
}

void FakeWindow::record(const std::string& op) { m_backend.record(m_name, op); }

// Writes the user action before calling the handler, so the log shows the cause ahead of its
// effects. The other user actions that are logged keep the same order.
void FakeWindow::click(int id) {
  record("user click(" + std::to_string(id) + ")");
  m_events.windowCommand(id);
}

void FakeWindow::pressEnter() {
  record("user Enter");
  m_events.windowCommand(m_template.defaultButtonId());
}

void FakeWindow::pressEscape() {
  record("user Escape");
  m_events.windowCommand(c_idCancel);
}

void FakeWindow::pressClose() {
  record("user close");
  m_events.windowClose();
}

void FakeWindow::chooseSystemCommand(uintc id) {
  record("user systemCommand(" + hex(id) + ")");
  m_events.windowSysCommand(id);
}

// Changes the text as a user would, without sending an event. Both copies must change together:
// itemText reads m_texts, while tests see the UTF-8 copy in the state.
void FakeWindow::type(int id, const kpl::String& text) {
  record("user type(" + std::to_string(id) + "," + quoted(text) + ")");
  m_texts[id] = text;
  m_state.texts[id] = toUtf8(text);
}

void FakeWindow::check(int id) {
  record("user check(" + std::to_string(id) + ")");
  const ControlTemplate* control = m_template.findControl(id);
  if (control != c_null && control->kind == ControlKind::RadioButton) {
    // Choosing one radio button writes the whole group, so with members 10 and 11, check(11)
    // leaves 10 false and 11 true.
    for (int member : m_template.radioGroup(id)) m_state.checked[member] = member == id;
  } else {
    // A missing entry is created as false before it is inverted, so the first check of an
    // untouched box turns it on.
    m_state.checked[id] = !m_state.checked[id];
  }
}

// Returns false without a record or an event when no key is set for this id.
bool FakeWindow::pressHotkey(int id) {
  if (m_hotkeys.count(id) == 0) return false;
  record("user hotkey(" + std::to_string(id) + ")");
  m_events.windowHotkey(id);
  return true;
}

// The timer stays in the map after firing, so it repeats until killTimer removes it. Nothing is
// logged here; only what the handler does shows up.
bool FakeWindow::fireTimer(int id) {
  if (m_state.timers.count(id) == 0) return false;
  m_events.windowTimer(id);
  return true;
}

// Runs a complete paint whether or not one was requested: erase first, then paint, on a new
// painter that starts with the template's font. An 8-point template font becomes 80 tenths.
std::vector<std::string> FakeWindow::paint() {
  record("paint");
  FakePainter painter(clientRect(), Font{kpl::String(m_template.fontFace), m_template.fontPointSize * 10});
  // A handler that returns false leaves erasing to the system, which is noted as an operation of
  // its own.
  if (!m_events.windowEraseBackground(painter)) painter.ops.push_back("defaultErase");
  m_events.windowPaint(painter);
  // Cleared after both handlers, so an invalidate() made while painting does not leave a request
  // behind.
  m_state.needsPaint = false;
  m_state.needsErase = false;
  return painter.ops;
}

// Returns at once instead of waiting for input: the script queued for this template plays the
// user. If nothing has called endModal by the time it finishes, the result is c_idCancel, so a
// test cannot hang here.
int FakeWindow::runModal() {
  m_state.modal = true;
  m_state.visible = true;
  record("runModal");
  auto script = m_backend.m_modalScripts.find(m_template.id);
  if (script != m_backend.m_modalScripts.end()) {
    // The script is taken out of the map before it runs. It is therefore used once, and it may
    // itself call onModal for the same template.
    std::function<void(FakeWindow&)> run = std::move(script->second);
    m_backend.m_modalScripts.erase(script);
    run(*this);
  }
  if (!m_modalEnded) {
    record("modal run ended by the fake: cancel");
    m_modalResult = c_idCancel;
  }
  return m_modalResult;
}

void FakeWindow::endModal(int result) {
  record("endModal(" + std::to_string(result) + ")");
  m_modalEnded = true;
  m_modalResult = result;
  m_state.visible = false;
}

void FakeWindow::show(ShowMode mode) {
  record(std::string("show(") + showModeText(mode) + ")");
  // A minimized window still counts as visible. Only ShowNormal clears the minimized flag; Show
  // and ShowNoActivate leave it alone.
  m_state.visible = mode != ShowMode::Hide;
  if (mode == ShowMode::Minimize) m_state.minimized = true;
  if (mode == ShowMode::ShowNormal) m_state.minimized = false;
}

void FakeWindow::setPos(ZOrder z, const Rect& rect, uintc flags) {
  // The log holds position and size, not the right and bottom edges.
  record(std::string("setPos(") + zOrderText(z) + "," + std::to_string(rect.left) + "," +
         std::to_string(rect.top) + "," + std::to_string(rect.width()) + "," + std::to_string(rect.height()) +
         "," + hex(flags) + ")");
  if (z == ZOrder::Topmost) m_state.topmost = true;
  if (z == ZOrder::NoTopmost) m_state.topmost = false;
  // Moving keeps the current size and resizing keeps the position, which the move may just have
  // changed. From 0,0,100,50 a call with 10,20,40,60 first gives 10,20,110,70 and then
  // 10,20,40,60; with c_posNoSize it stops at the first result.
  Rect& current = m_state.rect;
  if ((flags & c_posNoMove) == 0)
    current = Rect{rect.left, rect.top, rect.left + current.width(), rect.top + current.height()};
  if ((flags & c_posNoSize) == 0)
    current = Rect{current.left, current.top, current.left + rect.width(), current.top + rect.height()};
}

// The fake window has no frame, so the client area is as large as the window.
Rect FakeWindow::clientRect() const { return Rect{0, 0, m_state.rect.width(), m_state.rect.height()}; }

void FakeWindow::setTimer(int id, uintc periodMs) {
  record("setTimer(" + std::to_string(id) + "," + std::to_string(periodMs) + ")");
  // Setting a timer that already runs replaces its period. The period is kept for tests to read;
  // advanceTick does not use it.
  m_state.timers[id] = periodMs;
}

void FakeWindow::killTimer(int id) {
  record("killTimer(" + std::to_string(id) + ")");
  m_state.timers.erase(id);
}

void FakeWindow::invalidate(bool erase) {
  record(erase ? "invalidate(erase)" : "invalidate");
  m_state.needsPaint = true;
  // An erase request stays until the next paint, even if a later call asks for no erase.
  m_state.needsErase = m_state.needsErase || erase;
}

void FakeWindow::update() { record("update"); }

bool FakeWindow::setItemText(int id, const kpl::String& text) {
  record("setItemText(" + std::to_string(id) + "," + quoted(text) + ")");
  // The attempt is already logged at this point, so a write to an id the template lacks shows up
  // although it changes nothing and returns false.
  if (m_template.findControl(id) == c_null) return false;
  m_texts[id] = text;
  m_state.texts[id] = toUtf8(text);
  return true;
}

kpl::String FakeWindow::itemText(int id) const {
  const auto it = m_texts.find(id);
  return it != m_texts.end() ? it->second : kpl::String();
}

bool FakeWindow::isChecked(int id) const {
  const auto it = m_state.checked.find(id);
  return it != m_state.checked.end() && it->second;
}

void FakeWindow::setChecked(int id, bool checked) {
  record("setChecked(" + std::to_string(id) + "," + (checked ? "1" : "0") + ")");
  m_state.checked[id] = checked;
}

void FakeWindow::setFocusItem(int id) {
  record("focus(" + std::to_string(id) + ")");
  m_state.focusItem = id;
}

void FakeWindow::setTitle(const kpl::String& title) {
  record("setTitle(" + quoted(title) + ")");
  m_state.title = toUtf8(title);
  m_title = title;
  // The flag tells a title set to empty text from one never set; title() falls back to the
  // template only in the second case.
  m_titleSet = true;
}

kpl::String FakeWindow::title() const { return m_titleSet ? m_title : kpl::String(m_template.title); }

void FakeWindow::setIcon(const Icon& icon) {
  record("setIcon(" + std::to_string(icon.id) + ")");
  m_state.icon = icon;
}

void FakeWindow::setForeground() { record("foreground"); }

void FakeWindow::flash() {
  record("flash");
  ++m_state.flashCount;
}

void FakeWindow::setTaskbarButton(bool appWindow) {
  record(appWindow ? "taskbarButton(app)" : "taskbarButton(tool)");
  m_state.taskbarButton = appWindow;
}

void FakeWindow::appendSystemMenuItem(uintc id, const kpl::String& text) {
  // Empty text marks a separator. It is stored with its id like any other entry, so the order of
  // the menu is kept.
  record(text.isEmpty() ? "systemMenu(separator)" : "systemMenu(" + hex(id) + "," + quoted(text) + ")");
  m_state.systemMenu.emplace_back(id, toUtf8(text));
}

void FakeWindow::setHotkeyKey(int id, uintc modifiers, char key) {
  record("hotkeyKey(" + std::to_string(id) + "," + hex(modifiers) + "," + std::string(1, key) + ")");
  // Only the key character is stored, and a second call for the same id replaces it; the modifiers
  // appear in the log alone.
  m_hotkeys[id] = std::string(1, key);
}

void FakeWindow::clearHotkeyKey(int id) {
  record("clearHotkeyKey(" + std::to_string(id) + ")");
  m_hotkeys.erase(id);
}

// -------------------------------------------------------------- FakeTrayIcon

class FakeTrayIcon : public TrayIconPeer {
 public:
  FakeTrayIcon(FakeBackend& backend, TrayEvents& events, int id)
      : m_backend(backend), m_events(events), m_id(id), m_name("tray" + std::to_string(id)) {
    m_backend.m_trays[id] = this;
  }
  ~FakeTrayIcon() override {
    // A newer icon with the same id takes over the map entry, and destroying the older one must
    // not remove it.
    if (m_backend.m_trays[m_id] == this) m_backend.m_trays.erase(m_id);
  }

  TrayEvents& events() { return m_events; }
  // The state belongs to the backend under the icon's id, so it outlives this object and a later
  // icon with the same id continues with it. The first access creates it.
  TrayState& state() { return m_backend.m_trayStates[m_id]; }

  bool add(const Icon& icon, const kpl::String& tooltip) override {
    m_backend.record(m_name, "add(" + std::to_string(icon.id) + "," + quoted(tooltip) + ")");
    state().added = true;
    state().icon = icon;
    state().tooltip = toUtf8(tooltip);
    return true;
  }
  bool setTooltip(const kpl::String& tooltip) override {
    m_backend.record(m_name, "tooltip(" + quoted(tooltip) + ")");
    state().tooltip = toUtf8(tooltip);
    // Text is logged and stored even when the icon is not added, but the result then reports
    // failure, as in showBalloon.
    return state().added;
  }
  bool showBalloon(const kpl::String& title, const kpl::String& text, uintc timeoutMs) override {
    m_backend.record(m_name,
                     "balloon(" + quoted(title) + "," + quoted(text) + "," + std::to_string(timeoutMs) + ")");
    state().balloonTitle = toUtf8(title);
    state().balloonText = toUtf8(text);
    state().balloonTimeoutMs = timeoutMs;
    return state().added;
  }
  bool remove() override {
    m_backend.record(m_name, "remove");
    // Only the added flag is reset, and a second remove() returns false. Tooltip, balloon and menu
    // stay readable.
    const bool was = state().added;
    state().added = false;
    return was;
  }
  void setMenu(const MenuTemplate& menu) override {
    m_backend.record(m_name, "menu(" + std::to_string(menu.id) + ")");
    // Only the address is kept, so the menu must live as long as chooseTrayMenuItem may use it.
    state().menu = &menu;
  }
  bool isHostPresent() const override { return m_backend.m_trayHostPresent; }

 private:
  FakeBackend& m_backend;
  TrayEvents& m_events;
  int m_id;
  std::string m_name;
};

// ------------------------------------------------------------- FakeBackend

FakeBackend::FakeBackend() { setBackend(this); }

FakeBackend::~FakeBackend() {
  // Withdraws only itself, so a backend installed later stays in place.
  if (currentBackend() == this) setBackend(c_null);
}

void FakeBackend::record(const std::string& window, const std::string& op) {
  m_records.push_back(Record{m_tick, window, op});
}

// Moves to the next tick and fires each timer that was running at its start once, whatever its
// period. Handlers may create or destroy windows and set or kill timers, so the due list is
// complete before the first one runs.
void FakeBackend::advanceTick() {
  ++m_tick;
  std::vector<std::pair<std::uint64_t, int>> due;
  for (const FakeWindow* window : m_windows) {
    for (const auto& timer : window->state().timers) due.emplace_back(window->m_serial, timer.first);
  }
  for (const auto& [serial, id] : due) {
    // Looks the window up by serial because it may be gone by now, and a new window could have the
    // same address.
    for (FakeWindow* window : m_windows) {
      if (window->m_serial == serial) {
        window->fireTimer(id);
        // The handler may have changed m_windows, so this loop must not continue after the call.
        break;
      }
    }
  }
}

int FakeBackend::runPending() {
  int delivered = 0;
  while (!m_pending.empty()) {
    std::function<void()> task = std::move(m_pending.front());
    // Removed before it runs, so the task can post others. Those run in this same call and are
    // counted too; a task that keeps posting itself would never let the loop end.
    m_pending.pop_front();
    task();
    ++delivered;
  }
  return delivered;
}

bool FakeBackend::trayEvent(int iconId, TrayEvent event, Point at) {
  const auto it = m_trays.find(iconId);
  // Events reach only icons that are currently added; for others nothing is logged or delivered.
  if (it == m_trays.end() || !it->second->state().added) return false;
  record("tray" + std::to_string(iconId), "user mouse(" + hex(static_cast<uintc>(event)) + ")");
  it->second->events().trayNotify(iconId, event, at);
  return true;
}

bool FakeBackend::chooseTrayMenuItem(int iconId, int commandId) {
  const auto it = m_trays.find(iconId);
  if (it == m_trays.end() || !it->second->state().added || it->second->state().menu == c_null) return false;
  const std::vector<MenuItemTemplate>& items = it->second->state().menu->items;
  // A command that is not among the menu's items is refused, so a test cannot choose an entry the
  // user would not have.
  if (std::none_of(items.begin(), items.end(),
                   [&](const MenuItemTemplate& item) { return item.id == commandId; }))
    return false;
  record("tray" + std::to_string(iconId), "user menu(" + std::to_string(commandId) + ")");
  it->second->events().trayMenuCommand(commandId);
  return true;
}

void FakeBackend::restartTrayHost() {
  record("app", "tray host restarted");
  m_trayHostPresent = true;
  // All icons are marked as not added before the first handler runs, so no handler sees a
  // half-restarted tray. It is up to the handlers to add their icons again.
  std::vector<FakeTrayIcon*> icons;
  for (auto& [id, icon] : m_trays) {
    m_trayStates[id].added = false;
    icons.push_back(icon);
  }
  for (FakeTrayIcon* icon : icons) icon->events().trayHostCreated();
}

void FakeBackend::onModal(int templateId, std::function<void(FakeWindow&)> script) {
  m_modalScripts.emplace(templateId, std::move(script));
}

std::vector<std::string> FakeBackend::ops(const std::string& window) const {
  std::vector<std::string> result;
  for (const Record& r : m_records) {
    if (r.window == window) result.push_back(r.op);
  }
  return result;
}

std::string FakeBackend::dump() const {
  std::ostringstream out;
  for (const Record& r : m_records) out << r.tick << ' ' << r.window << ' ' << r.op << '\n';
  return out.str();
}

// Both strings must match in full; part of an operation does not count.
int FakeBackend::count(const std::string& window, const std::string& op) const {
  int n = 0;
  for (const Record& r : m_records) n += r.window == window && r.op == op ? 1 : 0;
  return n;
}

FakeWindow& FakeBackend::window(const Dialog& dialog) const {
  auto* peer = dynamic_cast<FakeWindow*>(dialog.peer());
  // Throws rather than returning null, so callers can use the reference without a check. This
  // covers a dialog with no peer and one whose peer is of another type.
  if (!KPL_ASSERT(peer != c_null)) throw std::logic_error("the dialog has no fake window");
  return *peer;
}

// Null means that no state was ever created for this id. An icon that was removed or destroyed
// still has its last state here.
const TrayState* FakeBackend::tray(int iconId) const {
  const auto it = m_trayStates.find(iconId);
  return it != m_trayStates.end() ? &it->second : c_null;
}

int FakeBackend::windowCount(int templateId) const {
  int n = 0;
  for (const FakeWindow* window : m_windows) n += window->state().templateId == templateId ? 1 : 0;
  return n;
}

std::unique_ptr<WindowPeer> FakeBackend::createWindow(WindowEvents& events, const DialogTemplate& templ,
                                                      WindowPeer* owner) {
  // The caller owns the window, while the constructor enters it in the backend's list. Casting a
  // null owner gives null, which makes a window without an owner.
  return std::make_unique<FakeWindow>(*this, events, templ, dynamic_cast<FakeWindow*>(owner));
}

std::unique_ptr<TrayIconPeer> FakeBackend::createTrayIcon(TrayEvents& events, int iconId) {
  return std::make_unique<FakeTrayIcon>(*this, events, iconId);
}

int FakeBackend::messageBox(WindowPeer* owner, const MessageBoxRequest& request) {
  // With no queued answer the box is confirmed with c_idOk; queued answers are used in order, one
  // per box.
  int answer = c_idOk;
  if (!m_messageBoxAnswers.empty()) {
    answer = m_messageBoxAnswers.front();
    m_messageBoxAnswers.pop_front();
  }
  auto* window = dynamic_cast<FakeWindow*>(owner);
  record(window != c_null ? window->name() : "app", "messageBox(" + quoted(request.text) + "," +
                                                        quoted(request.caption) + "," + hex(request.style) +
                                                        ")=" + std::to_string(answer));
  return answer;
}

int FakeBackend::trackPopupMenu(const MenuTemplate& menu, Point at, WindowPeer& owner) {
  // Without a queued choice the result is 0. A queued one is returned as it is, without looking it
  // up in the menu.
  int choice = 0;
  if (!m_menuChoices.empty()) {
    choice = m_menuChoices.front();
    m_menuChoices.pop_front();
  }
  auto* window = dynamic_cast<FakeWindow*>(&owner);
  record(window != c_null ? window->name() : "app", "popupMenu(" + std::to_string(menu.id) + "," +
                                                        std::to_string(at.x) + "," + std::to_string(at.y) +
                                                        ")=" + std::to_string(choice));
  return choice;
}

std::unique_ptr<Bitmap> FakeBackend::grabDesktop() {
  record("app", "grabDesktop");
  return std::make_unique<FakeBitmap>(Size{c_screen.width(), c_screen.height()});
}

void FakeBackend::notify(const kpl::String& title, const kpl::String& text) {
  record("app", "notify(" + quoted(title) + "," + quoted(text) + ")");
}

void FakeBackend::post(std::function<void()> task) { m_pending.push_back(std::move(task)); }

void FakeBackend::setTerminationHandler(std::function<void()> handler) {
  m_terminationHandler = std::move(handler);
}

bool FakeBackend::requestTermination() {
  record("app", "user terminate");
  if (!m_terminationHandler) return false;
  // The handler is queued rather than called, so it runs from the event loop or runPending and not
  // inside this call.
  post(m_terminationHandler);
  return true;
}

// Runs posted tasks first and asks the idle callback for more work only when the queue is empty.
// If there is no callback or it returns false, the loop gives up with -1 instead of waiting
// forever.
int FakeBackend::runEventLoop() {
  record("app", "eventLoop");
  // A quit() made before the loop starts is forgotten here.
  m_quit = false;
  while (!m_quit) {
    if (!m_pending.empty()) {
      std::function<void()> task = std::move(m_pending.front());
      m_pending.pop_front();
      task();
    } else if (!m_idle || !m_idle()) {
      record("app", "eventLoop ran dry");
      return -1;
    }
  }
  return m_exitCode;
}

void FakeBackend::quit(int exitCode) {
  record("app", "quit(" + std::to_string(exitCode) + ")");
  // Only sets the flag: the current task still finishes, and tasks behind it stay in the queue.
  m_quit = true;
  m_exitCode = exitCode;
}

}  // namespace ui::fake
