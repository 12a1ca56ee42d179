/*
 * Finds windows by title from a cache that noteEvent() marks as outdated and find() renews through
 * refresh(). The window manager is looked for only while m_listDue is set, so an up-to-date cache
 * answers without asking the server.
 */
#include "x11_window_titles.h"

#include <algorithm>

namespace ui::x11 {

X11WindowTitles::X11WindowTitles(Display* display, Window root, const XAtoms& atoms)
    : m_display(display), m_root(root), m_atoms(atoms) {}

bool X11WindowTitles::hasWindowManager() const {
  return !readWindows(m_display, m_root, m_atoms.netSupportingWmCheck).empty();
}

void X11WindowTitles::noteEvent(const XEvent& event) {
  if (event.type == PropertyNotify && event.xproperty.window == m_root &&
      event.xproperty.atom == m_atoms.netClientList) {
    m_listDue = true;
  }
}

void X11WindowTitles::refresh() {
  m_listDue = false;
  std::map<Window, std::optional<std::string>> titles;
  for (Window window : readWindows(m_display, m_root, m_atoms.netClientList)) {
    const auto known = m_titles.find(window);
    // A missing title is remembered too and not asked for again. Windows no longer in the list
    // drop out because the map is built anew.
    titles[window] = known != m_titles.end() ? known->second : readTitle(m_display, window, m_atoms);
  }
  m_titles = std::move(titles);
}

std::vector<Window> X11WindowTitles::find(const std::vector<std::string>& wanted) {
  std::vector<Window> found;
  const auto matches = [&wanted](const std::optional<std::string>& title) {
    return title && std::find(wanted.begin(), wanted.end(), *title) != wanted.end();
  };
  // This path leaves m_listDue set, so the next call checks again and switches to the client list
  // once a window manager runs.
  if (m_listDue && !hasWindowManager()) {
    // Nothing reports new windows here: every call looks at all of them.
    for (Window window : rootChildren(m_display, m_root)) {
      if (matches(readTitle(m_display, window, m_atoms))) found.push_back(window);
    }
    return found;
  }
  if (m_listDue) refresh();
  for (const auto& [window, title] : m_titles) {
    if (matches(title)) found.push_back(window);
  }
  return found;
}

}  // namespace ui::x11
