#pragma once
// Every output off or on, where the compositor offers wlroots' output power
// management: display power in a Wayland session, where XWayland has neither
// DPMS nor a screen saver to force.

#include <cstdint>
#include <map>

struct zwlr_output_power_v1;

namespace wayland {

class Connection;

class OutputPower {
 public:
  explicit OutputPower(Connection& connection);
  OutputPower(const OutputPower&) = delete;
  OutputPower& operator=(const OutputPower&) = delete;
  ~OutputPower();

  bool available() const;
  // Asks for the mode on each output the compositor lists now; sent at once.
  void setAll(bool on);
  // Switches them on again if this object switched them off: what a key or a
  // click does to a blanked X display. The compositor does not do it itself.
  void wake();

 private:
  void drop(std::uint32_t output);

  Connection& m_connection;
  // The registry name of each output -> its control. A control stays until the
  // output goes or the compositor says it failed (another client took it).
  std::map<std::uint32_t, zwlr_output_power_v1*> m_controls;
  bool m_off = false;
};

}  // namespace wayland
