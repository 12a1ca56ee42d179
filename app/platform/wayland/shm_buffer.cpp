/*
 * Builds a wl_buffer over an anonymous memory file that the program and the compositor share.
 * create gets the memory first and returns null if that fails; the object then owns the mapping
 * and the wl_buffer, and the release event marks it free for painting again.
 */
#include "shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

namespace wayland {

std::unique_ptr<ShmBuffer> ShmBuffer::create(wl_shm* shm, int width, int height) {
  if (shm == nullptr || width <= 0 || height <= 0) return nullptr;
  // Four bytes a pixel without padding: 1920x1080 gives a stride of 7680 and a size of 8294400
  // bytes.
  const int stride = width * 4;
  const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  const int fd = memfd_create("quillrest-overlay", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  void* pixels = ftruncate(fd, static_cast<off_t>(size)) == 0
                     ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                     : MAP_FAILED;
  if (pixels == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size));
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
  // The buffer keeps the pool's memory; the pool and the descriptor are no longer needed.
  wl_shm_pool_destroy(pool);
  close(fd);
  std::unique_ptr<ShmBuffer> made(new ShmBuffer(width, height, static_cast<std::uint8_t*>(pixels), buffer));
  static const wl_buffer_listener listener = {
      [](void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->m_busy = false; }};
  // The release event writes through this raw pointer, so the object must keep its address, and
  // the destructor destroys the wl_buffer before the memory goes.
  wl_buffer_add_listener(buffer, &listener, made.get());
  return made;
}

ShmBuffer::ShmBuffer(int width, int height, std::uint8_t* pixels, wl_buffer* buffer)
    : m_width(width), m_height(height), m_pixels(pixels), m_buffer(buffer) {}

ShmBuffer::~ShmBuffer() {
  wl_buffer_destroy(m_buffer);
  munmap(m_pixels, static_cast<std::size_t>(stride()) * static_cast<std::size_t>(m_height));
}

}  // namespace wayland
