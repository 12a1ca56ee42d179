#pragma once
// The program's own connection to the Wayland compositor of the session, next
// to Qt's X11 one: what the compositor offers (layer shell, output power, the
// seat, the outputs and where they lie), the seat's keyboard and pointer, and
// shared memory for pictures. Opening it waits for the compositor's answers
// once; after that nothing waits: the owner calls dispatch() when fd() is
// readable and flush() before its event loop sleeps.

#include <wayland-client.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "keyboard.h"

struct zwlr_layer_shell_v1;
struct zwp_keyboard_shortcuts_inhibit_manager_v1;
struct zwlr_output_power_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace wayland {

// One output, in the compositor's layout coordinates (logical pixels).
struct Output {
  wl_output* output = nullptr;
  zxdg_output_v1* xdgOutput = nullptr;
  std::uint32_t name = 0;  // the registry's
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// What the compositor offers, as the session report names it.
struct Offers {
  bool layerShell = false;
  bool outputPower = false;
  bool seat = false;
  bool xdgOutput = false;
  int outputs = 0;
  bool shortcutsInhibit = false;
};

struct PointerEvent {
  enum class Kind { motion, press, release, leave };
  Kind kind;
  wl_surface* surface;
  double x;  // surface coordinates
  double y;
  int button;  // 1 left, 2 middle, 3 right; 0 for motion and leave
};

class SeatEvents {
 public:
  virtual ~SeatEvents() = default;
  virtual void key(wl_surface* focus, const KeyEvent& event) = 0;
  virtual void pointer(const PointerEvent& event) = 0;
};

class Connection {
 public:
  // Null when there is no compositor to talk to (`name` null: $WAYLAND_DISPLAY),
  // or it does not answer within two seconds.
  static std::unique_ptr<Connection> open(const char* name = nullptr);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  int fd() const;
  // Reads what the socket holds, handles it and sends what is queued; never
  // waits. False once the connection is broken.
  bool dispatch();
  // Sends the queued requests (before the owner's loop sleeps).
  void flush();
  bool broken() const { return m_broken; }

  Offers offers() const;
  // Those the compositor has described in full.
  std::vector<Output> outputs() const;
  // Heard after an output came, went or moved.
  void onOutputsChanged(std::function<void()> handler) { m_outputsChanged = std::move(handler); }
  void setSeatEvents(SeatEvents* events) { m_seatEvents = events; }

  wl_display* display() const { return m_display; }
  wl_compositor* compositor() const { return m_compositor; }
  wl_shm* shm() const { return m_shm; }
  zwlr_layer_shell_v1* layerShell() const { return m_layerShell; }
  zwlr_output_power_manager_v1* outputPowerManager() const { return m_outputPower; }
  wl_seat* seat() const { return m_seat; }
  // Null where the compositor does not offer it.
  zwp_keyboard_shortcuts_inhibit_manager_v1* shortcutsInhibitManager() const { return m_shortcutsInhibit; }

 private:
  explicit Connection(wl_display* display);
  // Waits up to `limitMs` for the compositor to have handled every request so far.
  bool roundtrip(int limitMs);

  static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);
  static void globalRemove(void* data, wl_registry* registry, std::uint32_t name);
  static void seatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
  static void seatName(void* data, wl_seat* seat, const char* name);
  void addOutput(std::uint32_t name, std::uint32_t version);
  void describeOutput(Output& output);

  wl_display* m_display;
  wl_registry* m_registry = nullptr;
  wl_compositor* m_compositor = nullptr;
  wl_shm* m_shm = nullptr;
  wl_seat* m_seat = nullptr;
  zwlr_layer_shell_v1* m_layerShell = nullptr;
  zwlr_output_power_manager_v1* m_outputPower = nullptr;
  zxdg_output_manager_v1* m_xdgOutputs = nullptr;
  zwp_keyboard_shortcuts_inhibit_manager_v1* m_shortcutsInhibit = nullptr;
  // Its listeners hold each one's address.
  std::vector<std::unique_ptr<Output>> m_outputs;
  std::unique_ptr<Keyboard> m_keyboard;
  wl_pointer* m_pointer = nullptr;
  wl_surface* m_pointerFocus = nullptr;
  double m_pointerX = 0;
  double m_pointerY = 0;
  SeatEvents* m_seatEvents = nullptr;
  std::function<void()> m_outputsChanged;
  bool m_broken = false;
};

}  // namespace wayland
