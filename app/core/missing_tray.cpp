/*
 * Builds the notice from a fixed sentence and adds the GNOME advice when a name in the desktop
 * list matches.
 */
#include "missing_tray.h"

#include <sstream>

namespace {

bool isGnome(const char* currentDesktop) {
  std::istringstream names(currentDesktop != nullptr ? currentDesktop : "");
  for (std::string name; std::getline(names, name, ':');) {
    // Whole names are compared, case included: "ubuntu:GNOME" matches, "gnome" does not.
    if (name == "GNOME") return true;
  }
  return false;
}

}  // namespace

std::string missingTrayNotice(const char* currentDesktop) {
  std::string notice =
      "no tray on this desktop (neither an XEmbed tray nor a StatusNotifierItem watcher), so the status "
      "window stays open; the icon appears once a tray starts";
  if (isGnome(currentDesktop)) notice += ". On GNOME, install and enable the AppIndicator extension";
  return notice;
}
