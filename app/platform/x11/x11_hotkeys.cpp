/*
 * Turns a letter or digit with modifiers into key grabs and finds the entries a key press belongs
 * to. add() stores an entry only once the server has accepted its grabs; matches() returns ids,
 * and fire() looks an id up again, so a hotkey removed in between is skipped. Grabbing and
 * ungrabbing both build their masks from m_numLockMask, so it may change only while nothing is
 * grabbed.
 */
#include "x11_hotkeys.h"

#include <X11/keysym.h>

#include <algorithm>

#include "kpl/log_kpl.h"
#include "x_error_trap.h"

namespace ui::x11 {

namespace {

// Only capital letters and digits are known, and letters map to the unshifted keysym: 'C' gives
// XK_a + 2, which is XK_c. Shift comes from the modifiers alone.
KeySym keysymFor(char key) {
  if (key >= 'A' && key <= 'Z') return XK_a + (key - 'A');
  if (key >= '0' && key <= '9') return XK_0 + (key - '0');
  return NoSymbol;
}

unsigned int modifierMask(uintc modifiers) {
  unsigned int mask = 0;
  if (modifiers & c_modAlt) mask |= Mod1Mask;
  if (modifiers & c_modControl) mask |= ControlMask;
  if (modifiers & c_modShift) mask |= ShiftMask;
  return mask;
}

// The modifier bit that NumLock sets on this server (Mod2 on nearly all).
unsigned int findNumLockMask(Display* display) {
  const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
  XModifierKeymap* map = XGetModifierMapping(display);
  unsigned int mask = Mod2Mask;
  // Unused slots of the map hold 0, so a missing NumLock key (key code 0) would match them; the
  // Mod2 default stays instead.
  if (map && numLock != 0) {
    for (int modifier = 0; modifier < 8; ++modifier) {
      for (int k = 0; k < map->max_keypermod; ++k) {
        // The map has eight rows of max_keypermod key codes. With 4 per row, a NumLock found at
        // index 16 is in row 4, and 1 << 4 is Mod2Mask.
        if (map->modifiermap[modifier * map->max_keypermod + k] == numLock) mask = 1u << modifier;
      }
    }
  }
  if (map) XFreeModifiermap(map);
  return mask;
}

}  // namespace

X11Hotkeys::X11Hotkeys(Display* display, Window root)
    : m_display(display), m_root(root), m_numLockMask(findNumLockMask(display)) {}

X11Hotkeys::~X11Hotkeys() {
  for (const Hotkey& hotkey : m_hotkeys) ungrab(hotkey);
  XFlush(m_display);
}

std::vector<unsigned int> X11Hotkeys::lockVariants() const {
  return {0, LockMask, m_numLockMask, LockMask | m_numLockMask};
}

bool X11Hotkeys::add(int id, uintc modifiers, char key, HotkeyHandler handler) {
  const KeySym keysym = keysymFor(key);
  const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(m_display, keysym);
  const bool idTaken =
      std::any_of(m_hotkeys.begin(), m_hotkeys.end(), [id](const Hotkey& h) { return h.id == id; });
  if (keycode == 0 || idTaken || !handler) return false;

  Hotkey hotkey{id, keysym, keycode, modifierMask(modifiers), std::move(handler)};
  XErrorTrap trap(m_display);
  grab(hotkey);
  // Grab errors arrive asynchronously; only after the sync is it known whether all four variants
  // were granted.
  if (trap.sync() != Success) {
    // Another client holds at least one variant; drop the variants we did get.
    ungrab(hotkey);
    trap.sync();
    return false;
  }
  m_hotkeys.push_back(std::move(hotkey));
  return true;
}

void X11Hotkeys::remove(int id) {
  auto it = std::find_if(m_hotkeys.begin(), m_hotkeys.end(), [id](const Hotkey& h) { return h.id == id; });
  if (it == m_hotkeys.end()) return;
  ungrab(*it);
  m_hotkeys.erase(it);
  XFlush(m_display);
}

void X11Hotkeys::remap() {
  XErrorTrap trap(m_display);
  // Must run before the NumLock mask and the key codes are renewed, since the server knows the
  // grabs by the old values.
  for (const Hotkey& hotkey : m_hotkeys) ungrab(hotkey);
  m_numLockMask = findNumLockMask(m_display);
  for (Hotkey& hotkey : m_hotkeys) {
    hotkey.keycode = XKeysymToKeycode(m_display, hotkey.keysym);
    // A key missing from the new mapping leaves its hotkey registered with key code 0, without a
    // grab, and a later remap() can bring it back through the stored keysym.
    if (hotkey.keycode != 0) grab(hotkey);
  }
  // Another client may have taken a variant meanwhile; the hotkey lives on with the others.
  if (trap.sync() != Success) kpl::logWarning("[%s]: a hotkey lost a grab", "ui::x11::X11Hotkeys::remap");
}

void X11Hotkeys::grab(const Hotkey& hotkey) {
  for (unsigned int variant : lockVariants()) {
    XGrabKey(m_display, hotkey.keycode, hotkey.modifiers | variant, m_root, False, GrabModeAsync,
             GrabModeAsync);
  }
}

void X11Hotkeys::ungrab(const Hotkey& hotkey) {
  if (hotkey.keycode == 0) return;  // 0 would be AnyKey
  for (unsigned int variant : lockVariants()) {
    XUngrabKey(m_display, hotkey.keycode, hotkey.modifiers | variant, m_root);
  }
}

std::vector<int> X11Hotkeys::matches(const XKeyEvent& event) const {
  const unsigned int relevant = ShiftMask | ControlMask | Mod1Mask;
  std::vector<int> ids;
  for (const Hotkey& hotkey : m_hotkeys) {
    // The state is reduced to Shift, Control and Alt. Control with NumLock on therefore equals
    // plain ControlMask, while Control+Shift does not match a Control hotkey.
    if (hotkey.keycode != 0 && hotkey.keycode == event.keycode &&
        hotkey.modifiers == (event.state & relevant)) {
      ids.push_back(hotkey.id);
    }
  }
  return ids;
}

void X11Hotkeys::fire(int id) const {
  auto it = std::find_if(m_hotkeys.begin(), m_hotkeys.end(), [id](const Hotkey& h) { return h.id == id; });
  if (it == m_hotkeys.end()) return;
  // A copy: the handler may remove its hotkey.
  const HotkeyHandler handler = it->handler;
  handler(id);
}

}  // namespace ui::x11
