/*
 * Connects to the compositor as a client of its own, finds the seat and the virtual pointer
 * manager in the registry, and creates a pointer from them. Moves and clicks are then requests on
 * that pointer, each closed by a frame and a roundtrip. They need ok() to be true first, as they
 * use the pointer unchecked.
 */
#include "virtual_pointer.h"

#include <cstring>

#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace wayland::test {

VirtualPointer::VirtualPointer(int layoutWidth, int layoutHeight)
    : m_display(wl_display_connect(nullptr)), m_width(layoutWidth), m_height(layoutHeight) {
  // The other pointers stay null then, so ok() is false and the destructor has nothing to do.
  if (m_display == nullptr) return;
  // Static because libwayland keeps the address of the listener, not a copy.
  static const wl_registry_listener listener = {
      [](void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
        auto* self = static_cast<VirtualPointer*>(data);
        // Only the first seat announced is bound; further ones are passed over.
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->m_seat == nullptr) {
          self->m_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
          self->m_manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
              wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
        }
      },
      [](void*, wl_registry*, std::uint32_t) {},
  };
  wl_registry* registry = wl_display_get_registry(m_display);
  wl_registry_add_listener(registry, &listener, this);
  // The globals are announced during this roundtrip. Without it both members would still be null
  // below.
  wl_display_roundtrip(m_display);
  wl_registry_destroy(registry);
  if (m_manager != nullptr)
    m_pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(m_manager, m_seat);
  wl_display_roundtrip(m_display);
}

// The proxies go before the connection they belong to, and the roundtrip lets the compositor
// handle the requests before the disconnect.
VirtualPointer::~VirtualPointer() {
  if (m_display == nullptr) return;
  if (m_pointer != nullptr) zwlr_virtual_pointer_v1_destroy(m_pointer);
  if (m_manager != nullptr) zwlr_virtual_pointer_manager_v1_destroy(m_manager);
  if (m_seat != nullptr) wl_seat_destroy(m_seat);
  wl_display_roundtrip(m_display);
  wl_display_disconnect(m_display);
}

void VirtualPointer::send() {
  zwlr_virtual_pointer_v1_frame(m_pointer);
  wl_display_roundtrip(m_display);
}

// The position is sent as a share of the layout's size: x 640 in a width of 2560 is a quarter of
// the way across. Negative values would wrap to huge unsigned ones.
void VirtualPointer::moveTo(int x, int y) {
  zwlr_virtual_pointer_v1_motion_absolute(m_pointer, 0, static_cast<std::uint32_t>(x),
                                          static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(m_width),
                                          static_cast<std::uint32_t>(m_height));
  send();
}

// Press and release go in separate frames, so that the client sees two events in order.
void VirtualPointer::click(std::uint32_t button) {
  zwlr_virtual_pointer_v1_button(m_pointer, 0, button, WL_POINTER_BUTTON_STATE_PRESSED);
  send();
  zwlr_virtual_pointer_v1_button(m_pointer, 0, button, WL_POINTER_BUTTON_STATE_RELEASED);
  send();
}

}  // namespace wayland::test
