/*
 * Switches the listed outputs through one wlroots power control each, kept in a map between calls.
 * setAll clears the controls of outputs that went, creates missing ones, asks each for the mode
 * and flushes. m_off remembers the last request, not the outputs' true state, and wake acts on it.
 * A refusal comes later, while events are dispatched, and empties the map.
 */
#include "output_power.h"

#include <algorithm>

#include "kpl/log_kpl.h"
#include "wayland_connection.h"
#include "wlr-output-power-management-unstable-v1-client.h"

namespace wayland {

OutputPower::OutputPower(Connection& connection) : m_connection(connection) {}

OutputPower::~OutputPower() {
  for (const auto& control : m_controls) zwlr_output_power_v1_destroy(control.second);
}

bool OutputPower::available() const { return m_connection.outputPowerManager() != nullptr; }

void OutputPower::drop(std::uint32_t output) {
  const auto it = m_controls.find(output);
  if (it == m_controls.end()) return;
  zwlr_output_power_v1_destroy(it->second);
  m_controls.erase(it);
}

void OutputPower::wake() {
  if (m_off) setAll(true);
}

void OutputPower::setAll(bool on) {
  if (!available()) return;
  m_off = !on;
  const std::vector<Output> outputs = m_connection.outputs();
  // Controls of outputs that went.
  for (auto it = m_controls.begin(); it != m_controls.end();) {
    const std::uint32_t name = it->first;
    // Stepping on first keeps the iterator valid, because drop erases the entry just left.
    ++it;
    if (std::none_of(outputs.begin(), outputs.end(),
                     [name](const Output& output) { return output.name == name; }))
      drop(name);
  }
  static const zwlr_output_power_v1_listener listener = {
      [](void*, zwlr_output_power_v1*, std::uint32_t) {},
      [](void* data, zwlr_output_power_v1*) {
        auto* self = static_cast<OutputPower*>(data);
        // Any output may be the one: all are asked for anew next time.
        kpl::logWarning("Wayland: the compositor refused to switch an output's power");
        std::map<std::uint32_t, zwlr_output_power_v1*> controls;
        // The map is emptied along with the controls, or the next setAll would send through a
        // destroyed one.
        controls.swap(self->m_controls);
        for (const auto& control : controls) zwlr_output_power_v1_destroy(control.second);
      },
  };
  for (const Output& output : outputs) {
    // A reference into the map: a new output gets a null entry, which marks its control as still
    // to be made.
    zwlr_output_power_v1*& control = m_controls[output.name];
    if (control == nullptr) {
      control =
          zwlr_output_power_manager_v1_get_output_power(m_connection.outputPowerManager(), output.output);
      zwlr_output_power_v1_add_listener(control, &listener, this);
    }
    zwlr_output_power_v1_set_mode(control, on ? ZWLR_OUTPUT_POWER_V1_MODE_ON : ZWLR_OUTPUT_POWER_V1_MODE_OFF);
  }
  m_connection.flush();
  kpl::logDebug("Wayland: %zu outputs asked to switch %s", outputs.size(), on ? "on" : "off");
}

}  // namespace wayland
