#pragma once
// Whether the program runs in a GNOME session on Wayland, where mutter decides
// what its XWayland windows may do.

namespace platform::gnome {

// currentDesktop is $XDG_CURRENT_DESKTOP (names separated by ':'), waylandDisplay
// $WAYLAND_DISPLAY; either may be null.
bool isGnomeWayland(const char* currentDesktop, const char* waylandDisplay);

}  // namespace platform::gnome
