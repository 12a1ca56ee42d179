#pragma once
// One picture in shared memory (memfd) that the compositor reads: 32-bit
// ARGB, premultiplied, in the machine's byte order. Busy from the moment it is
// attached until the compositor releases it.

#include <wayland-client.h>

#include <cstdint>
#include <memory>

namespace wayland {

class ShmBuffer {
 public:
  // Null when the memory cannot be had.
  static std::unique_ptr<ShmBuffer> create(wl_shm* shm, int width, int height);
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;
  ~ShmBuffer();

  int width() const { return m_width; }
  int height() const { return m_height; }
  int stride() const { return m_width * 4; }
  std::uint8_t* pixels() const { return m_pixels; }
  wl_buffer* buffer() const { return m_buffer; }
  bool busy() const { return m_busy; }
  void markBusy() { m_busy = true; }

 private:
  ShmBuffer(int width, int height, std::uint8_t* pixels, wl_buffer* buffer);

  int m_width;
  int m_height;
  std::uint8_t* m_pixels;
  wl_buffer* m_buffer;
  bool m_busy = false;
};

}  // namespace wayland
