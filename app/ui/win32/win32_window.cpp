/*
 * Creates a dialog from a template and passes its messages on to the framework as window events.
 * The peer's address travels through WM_INITDIALOG into a window property, and later messages find
 * the peer by it. Painting goes to a back buffer that is kept from one paint to the next. A modal
 * run is a nested message loop whose state lives on the stack of runModal(), so the peer may be
 * destroyed while it runs. After a call into m_events the peer may be gone, which is why most
 * handlers make that call last.
 */
#include "win32_window.h"

#include <cctype>

#include "dialog_template_builder.h"
#include "gdi_painter.h"
#include "message_loop.h"
#include "ui/desktop_services.h"
#include "win32_text.h"

namespace ui::win32 {
namespace {

// The window property that leads from a dialog to its peer.
constexpr const wchar_t* c_peerProperty = L"Quillrest.WindowPeer";

Rect fromRECT(const RECT& rect) { return Rect{rect.left, rect.top, rect.right, rect.bottom}; }

bool isPushButton(const DialogTemplate& templ, int id) {
  const ControlTemplate* control = templ.findControl(id);
  return control != nullptr &&
         (control->kind == ControlKind::PushButton || control->kind == ControlKind::DefaultPushButton);
}

// GetKeyState is negative while a key is down. It gives the state that belongs to the message
// being handled, not that of the moment, so fast typing is still matched correctly.
uintc heldModifiers() {
  uintc held = 0;
  if (GetKeyState(VK_CONTROL) < 0) held |= c_modControl;
  if (GetKeyState(VK_MENU) < 0) held |= c_modAlt;
  if (GetKeyState(VK_SHIFT) < 0) held |= c_modShift;
  return held;
}

}  // namespace

Win32WindowPeer::Win32WindowPeer(TimerPhase& phase, WindowEvents& events, const DialogTemplate& templ,
                                 HWND owner)
    : m_phase(phase), m_events(&events), m_template(templ), m_owner(owner), m_timers(phase) {}

std::unique_ptr<Win32WindowPeer> Win32WindowPeer::create(TimerPhase& phase, WindowEvents& events,
                                                         const DialogTemplate& templ, HWND owner) {
  std::unique_ptr<Win32WindowPeer> peer(new Win32WindowPeer(phase, events, templ, owner));
  const DialogTemplateBuffer buffer(templ);
  // WM_INITDIALOG stores the window in the peer.
  if (CreateDialogIndirectParamW(GetModuleHandleW(nullptr), buffer.get(), owner, &dialogProc,
                                 reinterpret_cast<LPARAM>(peer.get())) == nullptr) {
    return nullptr;
  }
  return peer;
}

// The events pointer is cleared first, so that no message sent during the teardown reaches the
// owner's handlers. An active modal run is told that the window is gone, and its disabled owner is
// enabled before this window is destroyed, so that the owner can be activated next.
Win32WindowPeer::~Win32WindowPeer() {
  m_events = nullptr;
  if (m_modalRun != nullptr) {
    m_modalRun->ended = true;
    m_modalRun->windowGone = true;
    enableOwner(*m_modalRun);
  }
  if (m_window != nullptr) {
    // Without the property dialogProc no longer finds the peer, so the messages that DestroyWindow
    // sends get the default handling.
    RemovePropW(m_window, c_peerProperty);
    DestroyWindow(m_window);
  }
  if (m_backBuffer != nullptr) DeleteObject(m_backBuffer);
}

// Gives null for a window without the property, such as one that is not a dialog of this class;
// the message loop relies on that to tell them apart.
Win32WindowPeer* Win32WindowPeer::fromHandle(HWND window) {
  return static_cast<Win32WindowPeer*>(GetPropW(window, c_peerProperty));
}

INT_PTR CALLBACK Win32WindowPeer::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* peer = reinterpret_cast<Win32WindowPeer*>(lParam);
    peer->m_window = window;
    SetPropW(window, c_peerProperty, peer);
    // No focus yet: setting it would activate the hidden window (it would take
    // the foreground from the window the user is in). The dialog manager
    // gives the first tab stop the focus when the window is activated.
    return FALSE;
  }
  // Messages that arrive before WM_INITDIALOG find no property yet and are left to the dialog
  // manager.
  Win32WindowPeer* peer = fromHandle(window);
  // Nothing of the peer is touched after handleMessage: a handler may have destroyed it.
  return peer != nullptr && peer->handleMessage(message, wParam, lParam) ? TRUE : FALSE;
}

// True stops the dialog manager's own handling of the message; false lets it go on, as WM_SIZE
// does after dropping the back buffer.
bool Win32WindowPeer::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      command(wParam, lParam);
      return true;
    case WM_CLOSE:
      // Not the dialog manager's Cancel: the framework decides what the close box does.
      if (m_events != nullptr) m_events->windowClose();
      return true;
    case WM_SYSCOMMAND:
      return sysCommand(wParam);
    case WM_TIMER:
      timer(static_cast<int>(wParam));
      return true;
    case WM_HOTKEY:
      if (m_events != nullptr) m_events->windowHotkey(static_cast<int>(wParam));
      return true;
    case WM_ERASEBKGND:
      // Erased into the back buffer by the paint that follows.
      m_erasePending = true;
      // A dialog procedure returns only whether it handled the message; the message's result goes
      // through DWLP_MSGRESULT. The 1 reports the background as erased, so BeginPaint will not set
      // fErase and m_erasePending has to carry the request to paint().
      SetWindowLongPtrW(m_window, DWLP_MSGRESULT, 1);
      return true;
    case WM_PAINT:
      paint();
      return true;
    case WM_SIZE:
      if (m_backBuffer != nullptr) DeleteObject(m_backBuffer);
      m_backBuffer = nullptr;
      m_erasePending = true;
      return false;
    default:
      return false;
  }
}

void Win32WindowPeer::command(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED || m_events == nullptr) return;
  // Enter and Escape come from the dialog manager (no control, or the button
  // of that id); check boxes and radio buttons report nothing.
  if (lParam == 0 || isPushButton(m_template, id)) m_events->windowCommand(id);
}

bool Win32WindowPeer::sysCommand(WPARAM wParam) {
  const auto id = static_cast<uintc>(wParam);
  // Windows uses the low four bits of a system command internally, so they are masked off before
  // the comparison: 0xF022 becomes 0xF020.
  const uintc masked = id & 0xFFF0;
  if (m_events == nullptr) return false;
  if (masked == c_scMinimize) {
    m_events->windowSysCommand(c_scMinimize);
    return true;
  }
  if (m_systemMenuIds.count(id) == 0 && m_systemMenuIds.count(masked) == 0) return false;
  // The exact id wins over the masked one, because an appended item may use the low bits: 0x15
  // would otherwise be reported as 0x10. Commands that match neither way were left to Windows
  // above, so moving, sizing and closing keep working.
  m_events->windowSysCommand(m_systemMenuIds.count(id) != 0 ? id : masked);
  return true;
}

void Win32WindowPeer::timer(int id) {
  WindowTimers::Tick tick{};
  if (!m_timers.tick(m_window, id, tick) || m_events == nullptr) return;
  // Stays in scope until the handler returns. The phase is held by reference and outlives this
  // peer, which the handler may destroy.
  const TimerPhase::Delivery delivery(m_phase, tick.periodMs, tick.due);
  m_events->windowTimer(id);
}

// Draws the whole client area into the back buffer, then copies only the invalid part to the
// screen, so that half-drawn states never show.
void Win32WindowPeer::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_window, &ps);
  RECT client;
  GetClientRect(m_window, &client);
  const Size size{client.right, client.bottom};
  if (m_backBuffer == nullptr || !(m_backBufferSize == size)) {
    if (m_backBuffer != nullptr) DeleteObject(m_backBuffer);
    m_backBuffer = CreateCompatibleBitmap(dc, size.cx, size.cy);
    m_backBufferSize = size;
    // A new bitmap has no defined content, so the background must be drawn even if nobody asked
    // for an erase.
    m_erasePending = true;
  }
  HDC buffer = CreateCompatibleDC(dc);
  HGDIOBJ oldBitmap = SelectObject(buffer, m_backBuffer);
  const bool erase = m_erasePending || ps.fErase;
  // Cleared before the handlers run, so that an invalidate(true) from within them is kept for the
  // next paint.
  m_erasePending = false;
  {
    // The block ends the painter's life while the buffer's device context still exists and holds
    // the bitmap.
    const auto font = reinterpret_cast<HFONT>(SendMessageW(m_window, WM_GETFONT, 0, 0));
    GdiPainter painter(buffer, fromRECT(client), font, GetSysColor(COLOR_3DFACE));
    // When the handler returns false, or there is none, the background gets the standard dialog
    // colour.
    if (erase && (m_events == nullptr || !m_events->windowEraseBackground(painter)))
      FillRect(buffer, &client, GetSysColorBrush(COLOR_3DFACE));
    if (m_events != nullptr) m_events->windowPaint(painter);
  }
  BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
         ps.rcPaint.bottom - ps.rcPaint.top, buffer, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
  // The bitmap must be out of the device context before either goes: a selected bitmap cannot be
  // deleted, and WM_SIZE or the next paint may want to delete this one.
  SelectObject(buffer, oldBitmap);
  DeleteDC(buffer);
  EndPaint(m_window, &ps);
}

bool Win32WindowPeer::translateKey(const MSG& message) {
  // Key presses with Alt held arrive as WM_SYSKEYDOWN, so both messages are needed.
  if ((message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) || m_events == nullptr)
    return false;
  const uintc held = heldModifiers();
  for (const auto& [id, hotkey] : m_hotkeys) {
    // The virtual-key codes of letters and digits are their upper-case ASCII codes, so a hotkey
    // stored as 'p' is compared as 0x50.
    const auto key = static_cast<WPARAM>(std::toupper(static_cast<unsigned char>(hotkey.key)));
    // The modifiers must match exactly: Ctrl+Shift+P does not trigger a hotkey for Ctrl+P.
    if (message.wParam == key && held == hotkey.modifiers) {
      m_events->windowHotkey(id);
      // Leaves the loop at once, since the handler may have changed m_hotkeys or destroyed the
      // peer.
      return true;
    }
  }
  return false;
}

void Win32WindowPeer::enableOwner(ModalRun& run) {
  if (run.disabledOwner == nullptr) return;
  EnableWindow(run.disabledOwner, TRUE);
  // Cleared so that a second call does nothing.
  run.disabledOwner = nullptr;
}

int Win32WindowPeer::runModal() {
  ModalRun run;
  // As DialogBox does: the owner takes no input while this window is up.
  if (m_owner != nullptr && IsWindowEnabled(m_owner)) {
    EnableWindow(m_owner, FALSE);
    // Noted only when this run did the disabling; an owner that was already disabled stays so
    // afterwards.
    run.disabledOwner = m_owner;
  }
  m_modalRun = &run;
  show(ShowMode::Show);
  runModalLoop(run.ended);
  // The peer has been destroyed during the loop, so only the local run may still be read, no
  // member. A loop ended by WM_QUIT leaves windowGone false and goes through the normal cleanup
  // below.
  if (run.windowGone) return run.result;
  m_modalRun = nullptr;
  // Enabled before the hide, so that the owner is activated in this window's place.
  enableOwner(run);
  ShowWindow(m_window, SW_HIDE);
  return run.result;
}

// Only marks the run as ended; runModal() hides the window once the current handler has returned
// to the loop. Outside a modal run it does nothing.
void Win32WindowPeer::endModal(int result) {
  if (m_modalRun == nullptr) return;
  m_modalRun->result = result;
  m_modalRun->ended = true;
}

void Win32WindowPeer::show(ShowMode mode) {
  // For a quiet window each mode that shows it is replaced by the variant that does not activate
  // it. SW_SHOWNA keeps the window's size and state, while SW_SHOWNOACTIVATE also restores a
  // minimized one.
  const bool quiet = noActivate();
  int command = SW_SHOW;
  switch (mode) {
    case ShowMode::Hide:
      command = SW_HIDE;
      break;
    case ShowMode::Show:
      command = quiet ? SW_SHOWNA : SW_SHOW;
      break;
    case ShowMode::ShowNormal:
      command = quiet ? SW_SHOWNOACTIVATE : SW_SHOWNORMAL;
      break;
    case ShowMode::ShowNoActivate:
      command = SW_SHOWNA;
      break;
    case ShowMode::Minimize:
      command = quiet ? SW_SHOWMINNOACTIVE : SW_MINIMIZE;
      break;
  }
  ShowWindow(m_window, command);
}

bool Win32WindowPeer::isVisible() const { return IsWindowVisible(m_window) != FALSE; }

void Win32WindowPeer::setPos(ZOrder z, const Rect& rect, uintc flags) {
  UINT swp = 0;
  if ((flags & c_posNoSize) != 0) swp |= SWP_NOSIZE;
  if ((flags & c_posNoMove) != 0) swp |= SWP_NOMOVE;
  if ((flags & c_posNoActivate) != 0 || noActivate()) swp |= SWP_NOACTIVATE;
  // Null is the same as HWND_TOP, so ZOrder::Unchanged needs SWP_NOZORDER, or each move would
  // raise the window.
  HWND after = nullptr;
  if (z == ZOrder::Unchanged) swp |= SWP_NOZORDER;
  if (z == ZOrder::Topmost) after = HWND_TOPMOST;
  if (z == ZOrder::NoTopmost) after = HWND_NOTOPMOST;
  SetWindowPos(m_window, after, rect.left, rect.top, rect.width(), rect.height(), swp);
}

Rect Win32WindowPeer::windowRect() const {
  RECT rect{};
  GetWindowRect(m_window, &rect);
  return fromRECT(rect);
}

Rect Win32WindowPeer::clientRect() const {
  RECT rect{};
  GetClientRect(m_window, &rect);
  return fromRECT(rect);
}

void Win32WindowPeer::setTimer(int id, uintc periodMs) { m_timers.start(m_window, id, periodMs); }

void Win32WindowPeer::killTimer(int id) { m_timers.stop(m_window, id); }

// Marks the whole client area; the drawing waits for the next WM_PAINT, which update() can bring
// forward.
void Win32WindowPeer::invalidate(bool erase) {
  if (erase) m_erasePending = true;
  InvalidateRect(m_window, nullptr, erase ? TRUE : FALSE);
}

void Win32WindowPeer::update() { UpdateWindow(m_window); }

bool Win32WindowPeer::setItemText(int id, const kpl::String& text) {
  HWND control = GetDlgItem(m_window, id);
  if (control == nullptr) return false;
  const WideText value(text);
  return SetWindowTextW(control, value.get()) != FALSE;
}

// A missing control and an empty one both give an empty string.
kpl::String Win32WindowPeer::itemText(int id) const {
  HWND control = GetDlgItem(m_window, id);
  return control != nullptr ? windowText(control) : kpl::String();
}

bool Win32WindowPeer::isChecked(int id) const { return IsDlgButtonChecked(m_window, id) == BST_CHECKED; }

void Win32WindowPeer::setChecked(int id, bool checked) {
  // BM_SETCHECK leaves the other buttons of a radio group alone; a click would clear them.
  if (checked) {
    for (int member : m_template.radioGroup(id)) {
      if (member != id) CheckDlgButton(m_window, member, BST_UNCHECKED);
    }
  }
  // Unchecking touches this button alone, so a radio group can be left with none checked.
  CheckDlgButton(m_window, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void Win32WindowPeer::setFocusItem(int id) {
  HWND control = GetDlgItem(m_window, id);
  // Through the dialog manager, which also moves the default button and selects an edit's text.
  if (control != nullptr) SendMessageW(m_window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void Win32WindowPeer::setTitle(const kpl::String& title) {
  const WideText value(title);
  SetWindowTextW(m_window, value.get());
}

kpl::String Win32WindowPeer::title() const { return windowText(m_window); }

void Win32WindowPeer::setIcon(const Icon& icon) {
  HINSTANCE module = GetModuleHandleW(nullptr);
  // Shared icons belong to the system; they live as long as the module.
  auto load = [&](int metricX, int metricY) {
    return reinterpret_cast<LPARAM>(LoadImageW(module, MAKEINTRESOURCEW(icon.id), IMAGE_ICON,
                                               GetSystemMetrics(metricX), GetSystemMetrics(metricY),
                                               LR_SHARED));
  };
  SendMessageW(m_window, WM_SETICON, ICON_BIG, load(SM_CXICON, SM_CYICON));
  SendMessageW(m_window, WM_SETICON, ICON_SMALL, load(SM_CXSMICON, SM_CYSMICON));
}

void Win32WindowPeer::setForeground() { SetForegroundWindow(m_window); }

void Win32WindowPeer::flash() {
  // One flash of both the caption and the taskbar button; the timeout of 0 means the default blink
  // rate.
  FLASHWINFO info{sizeof(info), m_window, FLASHW_ALL, 1, 0};
  FlashWindowEx(&info);
}

void Win32WindowPeer::setTaskbarButton(bool appWindow) {
  // The two styles oppose each other, a tool window having no taskbar button, so setting one
  // clears the other and the remaining bits are kept.
  LONG_PTR exStyle = GetWindowLongPtrW(m_window, GWL_EXSTYLE);
  if (appWindow) {
    exStyle = (exStyle & ~static_cast<LONG_PTR>(WS_EX_TOOLWINDOW)) | WS_EX_APPWINDOW;
  } else {
    exStyle = (exStyle & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW;
  }
  SetWindowLongPtrW(m_window, GWL_EXSTYLE, exStyle);
}

void Win32WindowPeer::appendSystemMenuItem(uintc id, const kpl::String& text) {
  // FALSE asks for this window's own copy of the system menu, so the additions do not show in
  // other windows.
  HMENU menu = GetSystemMenu(m_window, FALSE);
  if (menu == nullptr) return;
  if (text.isEmpty()) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    return;
  }
  const WideText value(text);
  AppendMenuW(menu, MF_STRING, id, value.get());
  // sysCommand() forwards only registered ids; without this the choice would go to Windows and be
  // lost.
  m_systemMenuIds.insert(id);
}

// An id that is already present gets the new keys. These hotkeys work through translateKey(), so
// only while the keyboard focus is in this dialog, unlike WM_HOTKEY, which reports to the same
// handler.
void Win32WindowPeer::setHotkeyKey(int id, uintc modifiers, char key) {
  m_hotkeys[id] = Hotkey{modifiers, key};
}

void Win32WindowPeer::clearHotkeyKey(int id) { m_hotkeys.erase(id); }

}  // namespace ui::win32
