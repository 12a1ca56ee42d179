#pragma once
// An icon in the desktop's notification area (tray), owned by a dialog.
// Mouse notifications go to the owner's onTrayNotify(id, event, at), an item
// of its menu chosen in the tray host's own menu arrives as the owner's
// command, and a tray host that (re)starts is announced by onTrayHostCreated. Texts longer than
// the classic limits are cut: tooltip 127, balloon text 255, balloon title 63
// UTF-16 units, never inside a surrogate pair.

#include <memory>

#include "kpl/string_kpl.h"
#include "ui/backend.h"
#include "ui/dialog_template.h"

namespace ui {

class Dialog;

class TrayIcon : private TrayEvents {
 public:
  static constexpr uintc c_maxTooltip = 127;
  static constexpr uintc c_maxBalloonText = 255;
  static constexpr uintc c_maxBalloonTitle = 63;
  static constexpr uintc c_balloonTimeoutMs = 10000;

  TrayIcon(Dialog& owner, int id);
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  // Removes the icon if it is shown.
  ~TrayIcon();

  int id() const { return m_id; }
  bool isAdded() const { return m_added; }

  // Shows the icon (again, after a tray host restart). false without a back end.
  bool add(const Icon& icon, const kpl::String& tooltip);
  // false while the icon is not shown.
  bool setTooltip(const kpl::String& tooltip);
  bool showBalloon(const kpl::String& title, const kpl::String& text, uintc timeoutMs = c_balloonTimeoutMs);
  bool remove();
  // The menu a tray host may show itself; it must outlive the icon.
  void setMenu(const MenuTemplate& menu);
  // A tray host can show the icon now; false without a back end.
  bool isHostPresent() const;

 private:
  void trayNotify(int iconId, TrayEvent event, Point at) override;
  void trayMenuCommand(int commandId) override;
  void trayHostCreated() override;

  Dialog& m_owner;
  int m_id;
  std::unique_ptr<TrayIconPeer> m_peer;
  const MenuTemplate* m_menu = c_null;
  bool m_added = false;
};

// The first `limit` UTF-16 units of text, one fewer when the cut would split a surrogate pair.
kpl::String cutText(const kpl::String& text, uintc limit);

}  // namespace ui
