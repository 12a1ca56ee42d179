#pragma once
// A tray icon on whichever tray host the desktop has: our own
// StatusNotifierItem while a StatusNotifierWatcher has a host registered,
// else an XEmbed icon through QSystemTrayIcon (which re-embeds by itself
// when the tray host restarts). It switches as hosts come and go. Qt picks
// its own kind of icon once, when the first QSystemTrayIcon is made, and
// would pick StatusNotifierItem if a host were registered then: so
// QSystemTrayIcon is only touched while none is, and its choice stays XEmbed.
//
// Left click, right click (with where it happened) and double click arrive
// as the mouse events of the framework; the tooltip request arrives as
// MouseMove, just before the tooltip is shown, so the owner can refresh it.
// Balloons are notifications on the StatusNotifierItem path, Qt's own on XEmbed.

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

#include "sni_host_watch.h"
#include "sni_item.h"
#include "ui/backend.h"

namespace ui::qt {

class QtBackend;

class QtTrayIcon : public TrayIconPeer, private QObject {
 public:
  QtTrayIcon(QtBackend& backend, TrayEvents& events, int id, QDBusConnection bus);
  ~QtTrayIcon() override;

  // The XEmbed icon while the icon goes that way, else null.
  QSystemTrayIcon* xembedIcon() { return m_xembed.get(); }
  const SniItem& statusNotifierItem() const { return m_sni; }
  // An XEmbed tray host (re)started.
  void hostCreated();

  bool add(const Icon& icon, const kpl::String& tooltip) override;
  bool setTooltip(const kpl::String& tooltip) override;
  bool showBalloon(const kpl::String& title, const kpl::String& text, uintc timeoutMs) override;
  bool remove() override;
  void setMenu(const MenuTemplate& menu) override { m_sni.setMenu(menu); }
  bool isHostPresent() const override;

 private:
  bool onStatusNotifierHost() const { return m_sniHosts.hostPresent().value_or(false); }
  void followStatusNotifierHosts(bool present);
  void showOnXEmbed();
  bool eventFilter(QObject* watched, QEvent* event) override;

  QtBackend& m_backend;
  TrayEvents& m_events;
  int m_id;
  SniItem m_sni;
  SniHostWatch m_sniHosts;
  std::unique_ptr<QSystemTrayIcon> m_xembed;
  bool m_added = false;
  QIcon m_icon;
  QString m_tooltip;
};

}  // namespace ui::qt
