#pragma once
// A tray icon over QSystemTrayIcon: StatusNotifierItem where the desktop runs
// a watcher, else an XEmbed icon (which re-embeds by itself when the tray
// host restarts). Left click, right click and double click arrive as the
// mouse events of the framework; the tooltip request (the pointer resting on
// the icon) arrives as MouseMove, just before the tooltip is shown, so the
// owner can refresh it. Balloons use the program's icon.

#include <QObject>
#include <QSystemTrayIcon>

#include "ui/backend.h"

namespace ui::qt {

class QtBackend;

class QtTrayIcon : public TrayIconPeer, private QObject {
 public:
  QtTrayIcon(QtBackend& backend, TrayEvents& events, int id);
  ~QtTrayIcon() override;

  QSystemTrayIcon& icon() { return m_icon; }
  void hostCreated() { m_events.trayHostCreated(); }

  bool add(const Icon& icon, const kpl::String& tooltip) override;
  bool setTooltip(const kpl::String& tooltip) override;
  bool showBalloon(const kpl::String& title, const kpl::String& text, uintc timeoutMs) override;
  bool remove() override;
  bool isHostPresent() const override;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;

  QtBackend& m_backend;
  TrayEvents& m_events;
  int m_id;
  QSystemTrayIcon m_icon;
};

}  // namespace ui::qt
