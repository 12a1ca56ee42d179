/*
 * Holds the Wayland connection: binds the compositor's globals, keeps the list of outputs and
 * turns the first seat's keyboard and pointer into events for m_seatEvents. open connects and
 * waits for two rounds of answers; after that, dispatch reads what the socket holds without
 * waiting, runs the listeners and flushes. The listeners get the Connection or an Output as a raw
 * pointer, so both must keep their address. A failed dispatch or flush sets m_broken, and dispatch
 * then returns false from there on.
 */
#include "wayland_connection.h"

#include <linux/input-event-codes.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "keyboard-shortcuts-inhibit-unstable-v1-client.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "wlr-output-power-management-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"

namespace wayland {
namespace {

// The versions whose events the listeners here answer.
constexpr std::uint32_t c_compositorVersion = 4;
// Keyboard and pointer take over the seat's version. From 5 on a wl_pointer also sends frame
// events, for which the listener below has no function, and libwayland aborts on a null entry;
// raising this number needs those entries first.
constexpr std::uint32_t c_seatVersion = 4;
constexpr std::uint32_t c_outputVersion = 3;
constexpr std::uint32_t c_xdgOutputVersion = 2;
constexpr std::uint32_t c_layerShellVersion = 4;
// How long the start waits for the compositor's answers.
constexpr int c_startAnswerMs = 2000;

// Never asks for more than is offered, which would be a protocol error, nor for more than the
// listeners know: offered 9 and wanted 4 binds 4, offered 3 binds 3.
template <typename T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
        std::uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// Gives X's button numbers, 1 to 3 for left, middle and right; the kernel's codes put right before
// middle. 0 marks a button that is not passed on.
int buttonNumber(std::uint32_t code) {
  switch (code) {
    case BTN_LEFT:
      return 1;
    case BTN_MIDDLE:
      return 2;
    case BTN_RIGHT:
      return 3;
    default:
      return 0;
  }
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const char* name) {
  wl_display* display = wl_display_connect(name);
  if (display == nullptr) return nullptr;
  std::unique_ptr<Connection> connection(new Connection(display));
  // The globals, then what the outputs and the seat say of themselves: waited
  // for once, at start, so that the session report and the first rest know them.
  for (int pass = 0; pass < 2; ++pass) {
    // The first pass brings the globals, whose handlers bind them; the second brings what the
    // bound objects answer. Each pass has its own limit of 2000 ms, so a mute compositor is given
    // up after about 2 s and a slow one after about 4 s.
    if (!connection->roundtrip(c_startAnswerMs)) return nullptr;
  }
  return connection;
}

bool Connection::roundtrip(int limitMs) {
  // wl_display_roundtrip, but a compositor that does not answer in time counts as none.
  bool answered = false;
  static const wl_callback_listener listener = {[](void* data, wl_callback* callback, std::uint32_t) {
    *static_cast<bool*>(data) = true;
    wl_callback_destroy(callback);
  }};
  // The compositor handles requests in order, so this answer comes after the events that earlier
  // requests caused.
  wl_callback* sync = wl_display_sync(m_display);
  wl_callback_add_listener(sync, &listener, &answered);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!answered && !m_broken) {
    // The time left is worked out anew in each turn, since other events or a signal can end poll
    // early: 500 ms into a limit of 2000, the next poll waits 1500 at most.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    // The sync must leave the buffer, or poll would wait for the answer to a request never sent.
    flush();
    pollfd readable{fd(), POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(left)) > 0) dispatch();
  }
  // Unanswered, the callback goes now: the connection does not free it, and a
  // late answer must not reach `answered` after this frame is gone.
  if (!answered) wl_callback_destroy(sync);
  return answered;
}

Connection::Connection(wl_display* display) : m_display(display) {
  static const wl_registry_listener listener = {&Connection::global, &Connection::globalRemove};
  m_registry = wl_display_get_registry(display);
  wl_registry_add_listener(m_registry, &listener, this);
}

Connection::~Connection() {
  // Reset by hand: left to the member's own destructor, the keyboard would go after the disconnect
  // and use a freed display.
  m_keyboard.reset();
  if (m_pointer != nullptr) wl_pointer_destroy(m_pointer);
  for (const auto& output : m_outputs) {
    if (output->xdgOutput != nullptr) zxdg_output_v1_destroy(output->xdgOutput);
    wl_output_destroy(output->output);
  }
  if (m_seat != nullptr) wl_seat_destroy(m_seat);
  if (m_xdgOutputs != nullptr) zxdg_output_manager_v1_destroy(m_xdgOutputs);
  if (m_shortcutsInhibit != nullptr) zwp_keyboard_shortcuts_inhibit_manager_v1_destroy(m_shortcutsInhibit);
  if (m_outputPower != nullptr) zwlr_output_power_manager_v1_destroy(m_outputPower);
  if (m_layerShell != nullptr) zwlr_layer_shell_v1_destroy(m_layerShell);
  if (m_shm != nullptr) wl_shm_destroy(m_shm);
  if (m_compositor != nullptr) wl_compositor_destroy(m_compositor);
  wl_registry_destroy(m_registry);
  wl_display_disconnect(m_display);
}

int Connection::fd() const { return wl_display_get_fd(m_display); }

bool Connection::dispatch() {
  if (m_broken) return false;
  // Events that an earlier call queued, then whatever the socket holds now.
  while (wl_display_prepare_read(m_display) != 0) wl_display_dispatch_pending(m_display);
  pollfd readable{fd(), POLLIN, 0};
  // A prepared read must end in a read or a cancel, or other readers of the display would be held
  // up. The zero timeout makes this a mere look at the socket, so a call with nothing to read
  // returns at once.
  if (poll(&readable, 1, 0) > 0) {
    wl_display_read_events(m_display);
  } else {
    wl_display_cancel_read(m_display);
  }
  if (wl_display_dispatch_pending(m_display) < 0) m_broken = true;
  flush();
  return !m_broken;
}

void Connection::flush() {
  // EAGAIN: the socket is full; the rest goes with the next flush.
  if (wl_display_flush(m_display) < 0 && errno != EAGAIN) m_broken = true;
  if (wl_display_get_error(m_display) != 0) m_broken = true;
}

Offers Connection::offers() const {
  return Offers{m_layerShell != nullptr, m_outputPower != nullptr,           m_seat != nullptr,
                m_xdgOutputs != nullptr, static_cast<int>(m_outputs.size()), m_shortcutsInhibit != nullptr};
}

std::vector<Output> Connection::outputs() const {
  std::vector<Output> described;
  for (const auto& output : m_outputs) {
    // The size is filled in from xdg-output alone; an output still without one is left out. The
    // proxy pointers in the copies still belong to the connection and are destroyed when the
    // output goes.
    if (output->width > 0 && output->height > 0) described.push_back(*output);
  }
  return described;
}

void Connection::global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                        std::uint32_t version) {
  auto* self = static_cast<Connection*>(data);
  const std::string which(interface);
  if (which == wl_compositor_interface.name) {
    self->m_compositor =
        bind<wl_compositor>(registry, name, &wl_compositor_interface, version, c_compositorVersion);
  } else if (which == wl_shm_interface.name) {
    self->m_shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (which == wl_seat_interface.name && self->m_seat == nullptr) {
    // The first seat: a desktop with several is not this program's case.
    static const wl_seat_listener listener = {&Connection::seatCapabilities, &Connection::seatName};
    self->m_seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, c_seatVersion);
    wl_seat_add_listener(self->m_seat, &listener, self);
  } else if (which == wl_output_interface.name) {
    self->addOutput(name, version);
  } else if (which == zwlr_layer_shell_v1_interface.name) {
    self->m_layerShell = bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version,
                                                   c_layerShellVersion);
  } else if (which == zwlr_output_power_manager_v1_interface.name) {
    self->m_outputPower = bind<zwlr_output_power_manager_v1>(
        registry, name, &zwlr_output_power_manager_v1_interface, version, 1);
  } else if (which == zxdg_output_manager_v1_interface.name) {
    self->m_xdgOutputs = bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface,
                                                      version, c_xdgOutputVersion);
    // The manager may be announced after some outputs: those already listed are described now,
    // later ones in addOutput.
    for (const auto& output : self->m_outputs) self->describeOutput(*output);
  } else if (which == zwp_keyboard_shortcuts_inhibit_manager_v1_interface.name) {
    self->m_shortcutsInhibit = bind<zwp_keyboard_shortcuts_inhibit_manager_v1>(
        registry, name, &zwp_keyboard_shortcuts_inhibit_manager_v1_interface, version, 1);
  }
}

void Connection::globalRemove(void* data, wl_registry*, std::uint32_t name) {
  auto* self = static_cast<Connection*>(data);
  const auto it =
      std::find_if(self->m_outputs.begin(), self->m_outputs.end(),
                   [name](const std::unique_ptr<Output>& output) { return output->name == name; });
  if (it == self->m_outputs.end()) return;
  if ((*it)->xdgOutput != nullptr) zxdg_output_v1_destroy((*it)->xdgOutput);
  wl_output_destroy((*it)->output);
  // Taken out before the callback, so that a handler calling outputs() no longer finds it.
  self->m_outputs.erase(it);
  if (self->m_outputsChanged) self->m_outputsChanged();
}

void Connection::addOutput(std::uint32_t name, std::uint32_t version) {
  // On the heap, the Output keeps its address when it moves into the list; describeOutput has by
  // then given that address to the listener.
  auto output = std::make_unique<Output>();
  output->name = name;
  output->output = bind<wl_output>(m_registry, name, &wl_output_interface, version, c_outputVersion);
  describeOutput(*output);
  m_outputs.push_back(std::move(output));
}

void Connection::describeOutput(Output& output) {
  // wl_output alone tells no place in the layout (wlroots says 0,0 for every
  // output): xdg-output does, with the size in layout pixels.
  if (m_xdgOutputs == nullptr || output.xdgOutput != nullptr) return;
  // Position and size arrive as separate events and are stored as they come, without telling
  // anyone yet.
  static const zxdg_output_v1_listener listener = [] {
    zxdg_output_v1_listener l{};
    l.logical_position = [](void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
      auto* described = static_cast<Output*>(data);
      described->x = x;
      described->y = y;
    };
    l.logical_size = [](void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
      auto* described = static_cast<Output*>(data);
      described->width = width;
      described->height = height;
    };
    l.done = [](void*, zxdg_output_v1*) {};
    l.name = [](void*, zxdg_output_v1*, const char*) {};
    l.description = [](void*, zxdg_output_v1*, const char*) {};
    return l;
  }();
  output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(m_xdgOutputs, output.output);
  zxdg_output_v1_add_listener(output.xdgOutput, &listener, &output);
  // The whole description ends with the output's own done event.
  static const wl_output_listener outputListener = [] {
    wl_output_listener l{};
    l.geometry = [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    const char*, const char*, std::int32_t) {};
    l.mode = [](void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {};
    l.done = [](void* data, wl_output*) {
      auto* self = static_cast<Connection*>(data);
      if (self->m_outputsChanged) self->m_outputsChanged();
    };
    l.scale = [](void*, wl_output*, std::int32_t) {};
    return l;
  }();
  wl_output_add_listener(output.output, &outputListener, this);
}

// Comes again when the seat gains or loses a device, so the new bits are compared with what is
// already held: a first keyboard is made, a present one kept, a lost one destroyed. The pointer
// goes the same way.
void Connection::seatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
  auto* self = static_cast<Connection*>(data);
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (keyboard && self->m_keyboard == nullptr) {
    // The Keyboard belongs to this connection, so the captured self outlives it. m_seatEvents is
    // looked up at each key, so a new receiver counts from the next key on; while it is null, keys
    // are dropped.
    self->m_keyboard = std::make_unique<Keyboard>(wl_seat_get_keyboard(seat),
                                                  [self](wl_surface* focus, const KeyEvent& event) {
                                                    if (self->m_seatEvents != nullptr)
                                                      self->m_seatEvents->key(focus, event);
                                                  });
  } else if (!keyboard) {
    self->m_keyboard.reset();
  }
  if (pointer && self->m_pointer == nullptr) {
    static const wl_pointer_listener listener = [] {
      wl_pointer_listener l{};
      l.enter = [](void* owner, wl_pointer*, std::uint32_t, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
        auto* connection = static_cast<Connection*>(owner);
        // No event goes out on enter: focus and position are kept for the motion and button events
        // that follow. wl_fixed_t counts in 1/256, so a raw 384 becomes 1.5.
        connection->m_pointerFocus = surface;
        connection->m_pointerX = wl_fixed_to_double(x);
        connection->m_pointerY = wl_fixed_to_double(y);
      };
      l.leave = [](void* owner, wl_pointer*, std::uint32_t, wl_surface* surface) {
        auto* connection = static_cast<Connection*>(owner);
        // Cleared before the receiver hears of it; the event itself names the surface that was
        // left.
        connection->m_pointerFocus = nullptr;
        if (connection->m_seatEvents != nullptr)
          connection->m_seatEvents->pointer(PointerEvent{PointerEvent::Kind::leave, surface, 0, 0, 0});
      };
      l.motion = [](void* owner, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        auto* connection = static_cast<Connection*>(owner);
        connection->m_pointerX = wl_fixed_to_double(x);
        connection->m_pointerY = wl_fixed_to_double(y);
        if (connection->m_seatEvents != nullptr && connection->m_pointerFocus != nullptr)
          connection->m_seatEvents->pointer(PointerEvent{PointerEvent::Kind::motion,
                                                         connection->m_pointerFocus, connection->m_pointerX,
                                                         connection->m_pointerY, 0});
      };
      l.button = [](void* owner, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                    std::uint32_t state) {
        auto* connection = static_cast<Connection*>(owner);
        // A Wayland button event carries no position, so the last one from enter or motion is sent
        // along.
        const int number = buttonNumber(button);
        if (connection->m_seatEvents == nullptr || connection->m_pointerFocus == nullptr || number == 0)
          return;
        const auto kind = state == WL_POINTER_BUTTON_STATE_PRESSED ? PointerEvent::Kind::press
                                                                   : PointerEvent::Kind::release;
        connection->m_seatEvents->pointer(PointerEvent{
            kind, connection->m_pointerFocus, connection->m_pointerX, connection->m_pointerY, number});
      };
      l.axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {};
      return l;
    }();
    self->m_pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(self->m_pointer, &listener, self);
  } else if (!pointer && self->m_pointer != nullptr) {
    wl_pointer_destroy(self->m_pointer);
    self->m_pointer = nullptr;
    // A destroyed pointer sends no leave event, so the focus must be cleared here or it would go
    // on naming the old surface.
    self->m_pointerFocus = nullptr;
  }
}

// Empty, but the entry must exist: a seat sends its name from version 2 on.
void Connection::seatName(void*, wl_seat*, const char*) {}

}  // namespace wayland
