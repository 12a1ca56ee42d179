/*
 * Connects a tray icon to its owner dialog. The peer is made on the first add and kept after
 * remove, so the icon can be added again; tooltip and balloon calls fail while it is not added.
 * Events from the tray go to the owner only while it has a window.
 */
#include "ui/tray_icon.h"

#include "ui/dialog.h"

namespace ui {

// Cuts to at most limit UTF-16 units, or one fewer where the cut would split a surrogate pair.
kpl::String cutText(const kpl::String& text, uintc limit) {
  if (text.length() <= limit) return text;
  uintc length = limit;
  // A lead surrogate at the end would lose its pair.
  if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
  return text.mid(0, length);
}

TrayIcon::TrayIcon(Dialog& owner, int id) : m_owner(owner), m_id(id) {}

TrayIcon::~TrayIcon() { remove(); }

bool TrayIcon::add(const Icon& icon, const kpl::String& tooltip) {
  if (m_peer == c_null) {
    Backend* backend = currentBackend();
    if (backend == c_null) return false;
    m_peer = backend->createTrayIcon(*this, m_id);
    if (m_peer == c_null) return false;
    // A menu set before the peer existed was only remembered, so it is handed over now.
    if (m_menu != c_null) m_peer->setMenu(*m_menu);
  }
  m_added = m_peer->add(icon, cutText(tooltip, c_maxTooltip));
  return m_added;
}

bool TrayIcon::setTooltip(const kpl::String& tooltip) {
  return m_added && m_peer->setTooltip(cutText(tooltip, c_maxTooltip));
}

bool TrayIcon::showBalloon(const kpl::String& title, const kpl::String& text, uintc timeoutMs) {
  return m_added &&
         m_peer->showBalloon(cutText(title, c_maxBalloonTitle), cutText(text, c_maxBalloonText), timeoutMs);
}

bool TrayIcon::remove() {
  if (!m_added) return false;
  // Cleared first, so a second remove, such as the destructor's, returns false without touching
  // the peer.
  m_added = false;
  return m_peer->remove();
}

void TrayIcon::setMenu(const MenuTemplate& menu) {
  // Only the address is kept, so the menu must outlive its use by this icon.
  m_menu = &menu;
  if (m_peer != c_null) m_peer->setMenu(menu);
}

bool TrayIcon::isHostPresent() const { return m_peer != c_null && m_peer->isHostPresent(); }

void TrayIcon::trayNotify(int iconId, TrayEvent event, Point at) {
  if (m_owner.isWindow()) m_owner.onTrayNotify(iconId, event, at);
}

// As a choice in the owner's own popup (Dialog::trackPopupMenu) arrives.
void TrayIcon::trayMenuCommand(int commandId) {
  if (m_owner.isWindow()) m_owner.postMessage(c_msgCommand, static_cast<std::uintptr_t>(commandId));
}

void TrayIcon::trayHostCreated() {
  if (m_owner.isWindow()) m_owner.onTrayHostCreated();
}

}  // namespace ui
