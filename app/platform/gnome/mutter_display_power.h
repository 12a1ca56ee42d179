#pragma once
// Display power in a GNOME Wayland session, where XWayland offers neither DPMS
// nor the screen saver extension: mutter's DisplayConfig PowerSaveMode (0 on,
// 3 off) on the session bus. Every step is asynchronous, the connection to the
// bus included, so nothing waits for the bus or for mutter; the answers arrive
// through GLib's main context, which Qt's event loop runs on Linux.

#include <memory>

namespace platform::gnome {

class MutterDisplayPower {
 public:
  // Starts connecting to the session bus.
  MutterDisplayPower();
  ~MutterDisplayPower();
  MutterDisplayPower(const MutterDisplayPower&) = delete;
  MutterDisplayPower& operator=(const MutterDisplayPower&) = delete;

  // Asks mutter to switch the display on or off; asked before the bus is
  // connected, the last wish goes once it is.
  void setOn(bool on);

 private:
  struct Connection;
  // Shared with the calls in flight, which may come back after this object is gone.
  std::shared_ptr<Connection> m_connection;
};

}  // namespace platform::gnome
