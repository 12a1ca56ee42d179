/*
 * Turns one wl_keyboard's events into KeyEvents for the handler. The keymap event builds the xkb
 * state; later modifiers events update it, and key reads symbol, text and held modifiers from it.
 * Enter and leave keep track of the focused surface, which goes to the handler along with the key.
 * Until a keymap has compiled, keys are dropped.
 */
#include "keyboard.h"

#include <sys/mman.h>
#include <unistd.h>

#include "kpl/log_kpl.h"

namespace wayland {

Keyboard::Keyboard(wl_keyboard* keyboard, Handler handler)
    : m_keyboard(keyboard), m_handler(std::move(handler)), m_context(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  static const wl_keyboard_listener listener = {
      &Keyboard::keymap, &Keyboard::enter,     &Keyboard::leave,
      &Keyboard::key,    &Keyboard::modifiers, &Keyboard::repeatInfo,
  };
  wl_keyboard_add_listener(m_keyboard, &listener, this);
}

Keyboard::~Keyboard() {
  xkb_state_unref(m_state);
  xkb_keymap_unref(m_keymap);
  xkb_context_unref(m_context);
  // Release tells the compositor that the keyboard is no longer used, but exists only from version
  // 3 of the interface on; before that only the client's side can be dropped.
  if (wl_keyboard_get_version(m_keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(m_keyboard);
  } else {
    wl_keyboard_destroy(m_keyboard);
  }
}

void Keyboard::keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
  auto* self = static_cast<Keyboard*>(data);
  // The size counts the closing NUL, so a size of 0 or 1 holds no text. It takes the same way out
  // as a foreign format or a failed mmap.
  void* text = format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 1
                   ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                   : MAP_FAILED;
  close(fd);
  if (text == MAP_FAILED) {
    kpl::logWarning("Wayland: the compositor's keymap cannot be read; keys on the rest windows are lost");
    return;
  }
  // The text ends with a NUL that is not part of it.
  xkb_keymap* keymap = xkb_keymap_new_from_buffer(self->m_context, static_cast<const char*>(text), size - 1,
                                                  XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  if (keymap == nullptr) {
    kpl::logWarning("Wayland: the compositor's keymap does not compile; keys on the rest windows are lost");
    return;
  }
  // The old pair goes only once the new keymap has compiled, so a bad one leaves the last good one
  // in use. The first time both are null, which unref accepts.
  xkb_state_unref(self->m_state);
  xkb_keymap_unref(self->m_keymap);
  self->m_keymap = keymap;
  self->m_state = xkb_state_new(keymap);
}

void Keyboard::enter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
  static_cast<Keyboard*>(data)->m_focus = surface;
}

void Keyboard::leave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
  static_cast<Keyboard*>(data)->m_focus = nullptr;
}

void Keyboard::key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                   std::uint32_t state) {
  auto* self = static_cast<Keyboard*>(data);
  if (self->m_state == nullptr) return;
  // Wayland sends evdev codes; XKB's are 8 higher.
  const xkb_keycode_t code = key + 8;
  KeyEvent event{state == WL_KEYBOARD_KEY_STATE_PRESSED,
                 xkb_state_key_get_one_sym(self->m_state, code),
                 {},
                 self->isActive(XKB_MOD_NAME_CTRL),
                 self->isActive(XKB_MOD_NAME_ALT),
                 self->isActive(XKB_MOD_NAME_SHIFT)};
  char text[16];
  // Control characters stay out of the text: Return gives 0x0D and Escape 0x1B, both below 0x20.
  // The cast keeps UTF-8 lead bytes such as 0xC3, negative where char is signed, above that limit.
  if (xkb_state_key_get_utf8(self->m_state, code, text, sizeof text) > 0 &&
      static_cast<unsigned char>(text[0]) >= 0x20)
    event.text = text;
  self->m_handler(self->m_focus, event);
}

void Keyboard::modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                         std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
  auto* self = static_cast<Keyboard*>(data);
  if (self->m_state != nullptr) xkb_state_update_mask(self->m_state, depressed, latched, locked, 0, 0, group);
}

void Keyboard::repeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

bool Keyboard::isActive(const char* modifier) const {
  // The call gives 1 for active, 0 for inactive and -1 for a modifier the keymap lacks; only 1
  // counts as held.
  return xkb_state_mod_name_is_active(m_state, modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
}

}  // namespace wayland
