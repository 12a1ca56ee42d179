/*
 * Shows painted pictures on one output through a layer-shell surface, with up to two shared-memory
 * buffers. The constructor commits without a picture; the first configure brings the size and
 * calls ready, and only from then on can draw succeed. Each picture drawn asks for a frame
 * callback, and until that arrives further wishes only set m_wanted, which frameDone turns into a
 * single ready call. The connection must outlive the surface, as the destructor still sends
 * requests through it.
 */
#include "overlay_surface.h"

#include "keyboard-shortcuts-inhibit-unstable-v1-client.h"
#include "wayland_connection.h"
#include "wlr-layer-shell-unstable-v1-client.h"

namespace wayland {

OverlaySurface::OverlaySurface(Connection& connection, const Output& output, OverlayKeys keys,
                               std::function<void()> ready)
    : m_connection(connection),
      m_ready(std::move(ready)),
      m_surface(wl_compositor_create_surface(connection.compositor())),
      m_layerSurface(zwlr_layer_shell_v1_get_layer_surface(connection.layerShell(), m_surface, output.output,
                                                           ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "quillrest")) {
  static const zwlr_layer_surface_v1_listener listener = {&OverlaySurface::configure, &OverlaySurface::close};
  zwlr_layer_surface_v1_add_listener(m_layerSurface, &listener, this);
  // The whole output, at whatever size the compositor gives it.
  zwlr_layer_surface_v1_set_anchor(
      m_layerSurface, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                          ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
  // Zero leaves both sizes to the compositor, which the protocol allows only with opposite edges
  // anchored, as set above.
  zwlr_layer_surface_v1_set_size(m_layerSurface, 0, 0);
  // Margins count from the output's edges, not from the panels' reserved space.
  zwlr_layer_surface_v1_set_exclusive_zone(m_layerSurface, -1);
  setKeys(keys);
  // Without a buffer: the compositor answers with the first configure.
  wl_surface_commit(m_surface);
  m_connection.flush();
}

OverlaySurface::~OverlaySurface() {
  // A pending callback holds `this` as its data, so it must not fire after the object is gone.
  if (m_frame != nullptr) wl_callback_destroy(m_frame);
  holdShortcuts(false);
  // The protocol wants the role object gone before its wl_surface. The buffers go last, when no
  // surface shows them any more.
  zwlr_layer_surface_v1_destroy(m_layerSurface);
  wl_surface_destroy(m_surface);
  m_buffers = {};
  m_connection.flush();
}

void OverlaySurface::configure(void* data, zwlr_layer_surface_v1* layerSurface, std::uint32_t serial,
                               std::uint32_t width, std::uint32_t height) {
  auto* self = static_cast<OverlaySurface*>(data);
  zwlr_layer_surface_v1_ack_configure(layerSurface, serial);
  const int newWidth = static_cast<int>(width);
  const int newHeight = static_cast<int>(height);
  // The first configure counts as a change whatever its size; a later one with the same size is
  // acknowledged but asks for no new picture.
  const bool changed = !self->m_configured || newWidth != self->m_width || newHeight != self->m_height;
  self->m_width = newWidth;
  self->m_height = newHeight;
  self->m_configured = true;
  if (changed) self->wantPicture();
}

void OverlaySurface::close(void* data, zwlr_layer_surface_v1*) {
  static_cast<OverlaySurface*>(data)->m_closed = true;
}

void OverlaySurface::frameDone(void* data, wl_callback* callback, std::uint32_t) {
  auto* self = static_cast<OverlaySurface*>(data);
  wl_callback_destroy(callback);
  // Cleared before ready is heard, because ready may call draw at once, and draw refuses while a
  // frame is pending.
  self->m_frame = nullptr;
  if (self->m_wanted) {
    self->m_wanted = false;
    self->m_ready();
  }
}

void OverlaySurface::wantPicture() {
  if (m_frame != nullptr) {
    m_wanted = true;
    return;
  }
  m_wanted = false;
  m_ready();
}

ShmBuffer* OverlaySurface::freeBuffer() {
  for (auto& buffer : m_buffers) {
    // The compositor may still read a busy buffer, so it is neither painted nor replaced. A free
    // one of the wrong size is: after a change from 1920x1080 to 2560x1440, the next free buffer
    // is made anew at 2560x1440.
    if (buffer != nullptr && buffer->busy()) continue;
    if (buffer == nullptr || buffer->width() != m_width || buffer->height() != m_height)
      buffer = ShmBuffer::create(m_connection.shm(), m_width, m_height);
    return buffer.get();
  }
  return nullptr;
}

void OverlaySurface::setKeys(OverlayKeys keys) {
  zwlr_layer_surface_v1_set_keyboard_interactivity(
      m_layerSurface, keys == OverlayKeys::exclusive ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                                                     : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
  holdShortcuts(keys == OverlayKeys::exclusive);
}

void OverlaySurface::holdShortcuts(bool hold) {
  // The compositor applies it while the surface has the keyboard focus, which
  // exclusive keys give it; one per surface and seat, or it is a protocol error.
  if (!hold) {
    if (m_shortcutsInhibitor != nullptr) zwp_keyboard_shortcuts_inhibitor_v1_destroy(m_shortcutsInhibitor);
    m_shortcutsInhibitor = nullptr;
    return;
  }
  zwp_keyboard_shortcuts_inhibit_manager_v1* manager = m_connection.shortcutsInhibitManager();
  if (m_shortcutsInhibitor != nullptr || manager == nullptr || m_connection.seat() == nullptr) return;
  m_shortcutsInhibitor =
      zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(manager, m_surface, m_connection.seat());
}

void OverlaySurface::setInputRegion(const std::vector<SurfaceRect>& rects) {
  wl_region* region = wl_compositor_create_region(m_connection.compositor());
  for (const SurfaceRect& rect : rects) wl_region_add(region, rect.x, rect.y, rect.width, rect.height);
  // An empty list gives an empty region, so clicks go to what lies below. The surface takes a
  // copy, hence the region can be destroyed at once.
  wl_surface_set_input_region(m_surface, region);
  wl_region_destroy(region);
}

bool OverlaySurface::draw(const Paint& paint) {
  if (m_closed) return false;
  ShmBuffer* buffer = m_configured && m_frame == nullptr ? freeBuffer() : nullptr;
  if (buffer == nullptr) {
    m_wanted = true;
    return false;
  }
  paint(*buffer);
  static const wl_callback_listener listener = {&OverlaySurface::frameDone};
  // The frame request belongs to the next commit, so it must be made before it.
  m_frame = wl_surface_frame(m_surface);
  wl_callback_add_listener(m_frame, &listener, this);
  wl_surface_attach(m_surface, buffer->buffer(), 0, 0);
  wl_surface_damage(m_surface, 0, 0, m_width, m_height);
  wl_surface_commit(m_surface);
  buffer->markBusy();
  m_connection.flush();
  return true;
}

}  // namespace wayland
