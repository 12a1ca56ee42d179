/*
 * Runs made-up sessions through detectSession and describeSession and compares the kind, the way
 * rests hold the keyboard and the report line with a table. The environment's values and the
 * compositor's offers come in as arguments, so no compositor has to run. Each row of the table is
 * a session of its own, and the one test loops over them.
 */
#include "session_report.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SessionCase {
  const char* name;
  const char* waylandDisplay;
  const char* sessionType;
  const char* desktop;
  // Decides whether detectSession gets the offers or a null pointer; when false, the row's offers
  // are not looked at.
  bool reached;
  wayland::Offers offers;
  platform::RestHold hold;
  // Null where only the hold and the kind of session are checked.
  const char* line;
};

// By position, as the expected lines show: layer shell, output power, seat, output layout, number
// of outputs, key binding hold. The second set stops after the count, so its last member keeps its
// default and its line names no key binding hold.
const wayland::Offers c_sway{true, true, true, true, 2, true};
const wayland::Offers c_weston{false, false, true, true, 1};

// Rows differ in little on purpose. Layer shell without a seat must give no hold, and with the
// same offers "ubuntu:GNOME" gives mutterGrabs while "GNOME-Flashback" gives none: GNOME counts as
// a whole entry between colons, not as a prefix.
const SessionCase c_cases[] = {
    {"x11",
     nullptr,
     "x11",
     "XFCE",
     false,
     {},
     platform::RestHold::x11Grab,
     "session: X11 (XFCE); rests hold the keyboard: yes (X11 keyboard grab); display power: as the X server "
     "allows "
     "(DPMS or screen saver)"},
    {"sway", "wayland-1", "wayland", "sway", true, c_sway, platform::RestHold::layerShell,
     "session: Wayland, compositor sway (offers layer shell, output power, seat, output layout, key binding "
     "hold, "
     "2 outputs), "
     "windows "
     "on XWayland; rests hold the keyboard: yes (layer shell); display power: yes (output power)"},
    {"weston", "wayland-0", nullptr, "weston", true, c_weston, platform::RestHold::none,
     "session: Wayland, compositor weston (offers seat, output layout, 1 output), windows on XWayland; rests "
     "hold "
     "the keyboard: no: this compositor offers no way (weston); the lock screen covers the screen but keys "
     "reach "
     "other windows; display power: no: XWayland has no DPMS and the compositor offers no output power"},
    {"layer shell without a seat", "wayland-0", nullptr, nullptr, true,
     wayland::Offers{true, false, false, true, 1}, platform::RestHold::none,
     "session: Wayland, compositor unknown (offers layer shell, output layout, 1 output), windows on "
     "XWayland; "
     "rests hold the keyboard: no: this compositor offers no way (unknown); the lock screen covers the "
     "screen but "
     "keys reach other windows; display power: no: XWayland has no DPMS and the compositor offers no output "
     "power"},
    {"compositor not reached",
     nullptr,
     "wayland",
     "Hyprland",
     false,
     {},
     platform::RestHold::none,
     "session: Wayland, compositor Hyprland not reached, windows on XWayland; rests hold the keyboard: no: "
     "the "
     "compositor cannot be reached; the lock screen covers the screen but keys reach other windows; display "
     "power: "
     "no: XWayland has no DPMS and the compositor offers no output power"},
    {"GNOME in a list", "wayland-0", "wayland", "ubuntu:GNOME", true, c_weston,
     platform::RestHold::mutterGrabs,
     "session: Wayland, compositor ubuntu:GNOME (offers seat, output layout, 1 output), windows on XWayland; "
     "rests "
     "hold the keyboard: only where mutter allows XWayland grabs (GNOME); display power: through mutter "
     "(GNOME)"},
    {"a name that only starts like GNOME", "wayland-0", "wayland", "GNOME-Flashback", true, c_weston,
     platform::RestHold::none, nullptr},
    {"an empty WAYLAND_DISPLAY in an X11 session",
     "",
     "x11",
     "LXQt",
     false,
     {},
     platform::RestHold::x11Grab,
     nullptr},
};

TEST(SessionReportTest, KindHoldAndLineFollowTheSession) {
  for (const SessionCase& c : c_cases) {
    SCOPED_TRACE(c.name);
    const platform::DesktopSession session =
        platform::detectSession(c.waylandDisplay, c.sessionType, c.desktop, c.reached ? &c.offers : nullptr);
    EXPECT_EQ(session.hold, c.hold);
    // Derived from the hold, not a column of its own: x11Grab is expected exactly in the X11 rows.
    // A new X11 row with another hold would need this changed.
    EXPECT_EQ(session.wayland, c.hold != platform::RestHold::x11Grab);
    if (c.line != nullptr) {
      EXPECT_EQ(platform::describeSession(session), c.line);
    }
  }
}

}  // namespace
