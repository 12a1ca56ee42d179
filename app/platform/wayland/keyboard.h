#pragma once
// The seat's keyboard: the compositor's keymap through xkbcommon, each key
// press turned into its symbol, text and modifiers. Key repeat is not made up:
// a rest window needs none.

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <functional>
#include <string>

namespace wayland {

struct KeyEvent {
  bool pressed;
  std::uint32_t keysym;  // XKB_KEY_*
  std::string text;      // UTF-8; empty for keys that type nothing
  bool control;
  bool alt;
  bool shift;
};

class Keyboard {
 public:
  using Handler = std::function<void(wl_surface* focus, const KeyEvent& event)>;

  Keyboard(wl_keyboard* keyboard, Handler handler);
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;
  ~Keyboard();

 private:
  static void keymap(void* data, wl_keyboard* keyboard, std::uint32_t format, int fd, std::uint32_t size);
  static void enter(void* data, wl_keyboard* keyboard, std::uint32_t serial, wl_surface* surface,
                    wl_array* keys);
  static void leave(void* data, wl_keyboard* keyboard, std::uint32_t serial, wl_surface* surface);
  static void key(void* data, wl_keyboard* keyboard, std::uint32_t serial, std::uint32_t time,
                  std::uint32_t key, std::uint32_t state);
  static void modifiers(void* data, wl_keyboard* keyboard, std::uint32_t serial, std::uint32_t depressed,
                        std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
  static void repeatInfo(void* data, wl_keyboard* keyboard, std::int32_t rate, std::int32_t delay);
  bool isActive(const char* modifier) const;

  wl_keyboard* m_keyboard;
  Handler m_handler;
  xkb_context* m_context;
  xkb_keymap* m_keymap = nullptr;
  xkb_state* m_state = nullptr;
  wl_surface* m_focus = nullptr;
};

}  // namespace wayland
