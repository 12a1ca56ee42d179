/*
 * Recognises GNOME on Wayland from two strings the caller passes in.
 */
#include "gnome_session.h"

#include <sstream>
#include <string>

namespace platform::gnome {

bool isGnomeWayland(const char* currentDesktop, const char* waylandDisplay) {
  if (waylandDisplay == nullptr || *waylandDisplay == '\0') return false;
  std::istringstream names(currentDesktop != nullptr ? currentDesktop : "");
  for (std::string name; std::getline(names, name, ':');) {
    // Whole names are compared: "ubuntu:GNOME" matches on its second name, "GNOME-Classic" alone
    // does not.
    if (name == "GNOME") return true;
  }
  return false;
}

}  // namespace platform::gnome
