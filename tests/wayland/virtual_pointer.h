#pragma once
// A pointer device of the test's own on the compositor's seat (a headless seat
// has none): absolute moves over the layout and clicks, as a user's mouse.

#include <wayland-client.h>

#include <cstdint>

struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

namespace wayland::test {

class VirtualPointer {
 public:
  // Over a layout of that size; ok() is false when the compositor offers none.
  VirtualPointer(int layoutWidth, int layoutHeight);
  VirtualPointer(const VirtualPointer&) = delete;
  VirtualPointer& operator=(const VirtualPointer&) = delete;
  ~VirtualPointer();

  bool ok() const { return m_pointer != nullptr; }
  void moveTo(int x, int y);
  void click(std::uint32_t button);  // BTN_LEFT...

 private:
  void send();

  wl_display* m_display;
  wl_seat* m_seat = nullptr;
  zwlr_virtual_pointer_manager_v1* m_manager = nullptr;
  zwlr_virtual_pointer_v1* m_pointer = nullptr;
  int m_width;
  int m_height;
};

}  // namespace wayland::test
