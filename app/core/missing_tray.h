#pragma once
// A desktop without a tray host (plain GNOME, for one) shows no icon, and the
// program would count work time behind an icon nobody sees. It says so once,
// in these words, and keeps its status window on screen instead.

#include <string>

// One line naming what is missing, and on GNOME what to install; currentDesktop
// is $XDG_CURRENT_DESKTOP (a colon-separated list of names) or null.
std::string missingTrayNotice(const char* currentDesktop);
