#pragma once
// One picture over a whole output in the compositor's overlay layer, above
// every window and panel (exclusive zone -1: the panels' reserved space is
// covered too). It takes every key of the seat when asked to (lock screens)
// or none (notices), and then holds back the compositor's own key bindings
// too where it offers that; it takes clicks only inside its input region. Pictures are
// paced by the compositor's frame callbacks: while one is still on its way, a
// new one waits, and `ready` is heard when it can be drawn.

#include <wayland-client.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "shm_buffer.h"

struct zwlr_layer_surface_v1;
struct zwp_keyboard_shortcuts_inhibitor_v1;

namespace wayland {

class Connection;
struct Output;

// A rectangle on the surface, in its pixels.
struct SurfaceRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

enum class OverlayKeys { none, exclusive };

class OverlaySurface {
 public:
  using Paint = std::function<void(ShmBuffer& buffer)>;

  // `ready` may be heard from inside Connection::dispatch().
  OverlaySurface(Connection& connection, const Output& output, OverlayKeys keys, std::function<void()> ready);
  OverlaySurface(const OverlaySurface&) = delete;
  OverlaySurface& operator=(const OverlaySurface&) = delete;
  ~OverlaySurface();

  wl_surface* surface() const { return m_surface; }
  // The size the compositor gave; 0 before the first configure.
  int width() const { return m_width; }
  int height() const { return m_height; }
  // The compositor took it away (its output went).
  bool closed() const { return m_closed; }

  // Paints a picture into a free buffer and shows it, when the compositor can
  // take one now; otherwise false, and `ready` follows when it can.
  bool draw(const Paint& paint);
  // Both take effect with the next picture.
  void setKeys(OverlayKeys keys);
  void setInputRegion(const std::vector<SurfaceRect>& rects);

 private:
  static void configure(void* data, zwlr_layer_surface_v1* surface, std::uint32_t serial, std::uint32_t width,
                        std::uint32_t height);
  static void close(void* data, zwlr_layer_surface_v1* surface);
  static void frameDone(void* data, wl_callback* callback, std::uint32_t time);
  ShmBuffer* freeBuffer();
  void holdShortcuts(bool hold);
  void wantPicture();

  Connection& m_connection;
  std::function<void()> m_ready;
  wl_surface* m_surface;
  zwlr_layer_surface_v1* m_layerSurface;
  wl_callback* m_frame = nullptr;
  // Held while the surface takes every key.
  zwp_keyboard_shortcuts_inhibitor_v1* m_shortcutsInhibitor = nullptr;
  std::array<std::unique_ptr<ShmBuffer>, 2> m_buffers;
  int m_width = 0;
  int m_height = 0;
  bool m_configured = false;
  bool m_wanted = false;
  bool m_closed = false;
};

}  // namespace wayland
