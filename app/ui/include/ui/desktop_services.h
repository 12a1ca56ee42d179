#pragma once
// What the program's windows ask of the desktop beyond their own windows:
// screens, other programs' windows, the panels, display power, a global
// hotkey, news of a full-screen program in front, time without input, a beep
// and the clocks.
// Toolkit-free: the X11 desktop services implement it in app/platform/x11/
// (later app/platform/win32/), tests use fakes. Every callback runs on the
// user-interface thread, from the event loop, never from inside the call that
// registered it nor from inside the services' own event handling: a handler
// may run a modal loop.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kpl/types_kpl.h"
#include "ui/geometry.h"
#include "ui/xwayland_grab_settings.h"

namespace ui {

// A top-level window of any program on the desktop; 0 is none.
using WindowId = std::uint64_t;
constexpr WindowId c_noWindow = 0;

// Hotkey modifiers, combined with |.
enum HotkeyModifier : uintc {
  c_modAlt = 0x1,
  c_modControl = 0x2,
  c_modShift = 0x4,
};

using HotkeyHandler = std::function<void(int id)>;
using FullScreenHandler = std::function<void(bool otherProgramInFront)>;

// What the idle watch tells: no input from keyboard and mouse for `idleMs`
// (idle true, at least the threshold), or input again after `idleMs` without.
struct IdleReport {
  bool idle = false;
  std::uint64_t idleMs = 0;
};
using IdleHandler = std::function<void(const IdleReport& report)>;

class DesktopServices {
 public:
  DesktopServices() = default;
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;
  virtual ~DesktopServices() = default;

  // The primary screen: the rectangle that full-screen windows of the
  // program cover.
  virtual Rect primaryScreenRect() const = 0;
  // Each screen on its own, the primary one first; never empty.
  virtual std::vector<Rect> screenRects() const = 0;

  // The first top-level window whose title is exactly `title` (same case),
  // this program's own windows included; c_noWindow when there is none.
  virtual WindowId findWindowByTitle(std::u16string_view title) const = 0;
  // Every top-level window whose title is exactly one of `titles` (same
  // case), found in one pass over the desktop's windows: the tick of a lock
  // screen asks this once a second.
  virtual std::vector<WindowId> findWindowsByTitles(const std::vector<std::u16string>& titles) const = 0;
  // Minimises (iconifies) the window; false when it is gone.
  virtual bool minimizeWindow(WindowId window) = 0;
  // Keeps the window above all others and raises it now; false when it is gone.
  virtual bool raiseTopmost(WindowId window) = 0;

  // Hides the desktop's panels (task bars, docks) and frees the space they
  // reserve; showPanels puts back exactly those it hid, where they were.
  // Hiding twice hides nothing more; false when the desktop has no panel.
  virtual bool hidePanels() = 0;
  virtual void showPanels() = 0;

  // Blanks / wakes the display. Does nothing where the desktop cannot.
  virtual void setDisplayPower(bool on) = 0;

  // A system-wide hotkey: `key` is an upper-case letter or digit ('U'),
  // `modifiers` a set of HotkeyModifier. The handler gets `id` each time it is
  // pressed. False when the key cannot be had (another program holds it, or
  // `id` is in use); nothing stays registered then. On X11, while a window of
  // this program holds the keyboard grab the combination reaches that window as
  // an ordinary key press instead: its back end passes it on as the hotkey.
  virtual bool registerHotkey(int id, uintc modifiers, char key, HotkeyHandler handler) = 0;
  // Releases the hotkey; unknown ids are ignored.
  virtual void unregisterHotkey(int id) = 0;

  // Starts (or, with an empty handler, stops) watching for another program
  // full-screen in front. The handler hears true when one comes to the front
  // and false when it leaves; only changes are reported.
  virtual void watchFullScreen(FullScreenHandler handler) = 0;

  // Starts (or, with an empty handler, stops) watching the time without input.
  // The handler hears idle when that time reaches `thresholdMs` (at once when
  // it has already), then back at the next input; calling again with another
  // threshold re-arms the watch. False where the desktop cannot tell the time
  // without input; nothing is watched then.
  virtual bool watchIdle(uintc /*thresholdMs*/, IdleHandler /*handler*/) { return false; }

  // Sounds a tone of `frequencyHz` for `durationMs` on the default sound output
  // and returns when it ends. Tones outside 37..32767 Hz (what a PC speaker
  // beep accepts) are not sounded; the call then returns at once. Called from
  // the program's sound thread, never the UI thread: it may wait for the sound server.
  virtual void beep(uintc frequencyHz, uintc durationMs) = 0;

  // mutter's settings for keyboard grabs of XWayland windows, in a GNOME
  // Wayland session; null elsewhere (X11 sessions grab without asking).
  virtual XWaylandGrabSettings* xwaylandGrabSettings() { return nullptr; }

  // Milliseconds since the system started, wrapping at 2^32.
  virtual uintc tickCount() const = 0;
  // Whole seconds since the system started, sleep included; never wraps.
  virtual std::uint64_t uptimeSeconds() const = 0;
};

}  // namespace ui
