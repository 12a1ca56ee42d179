/*
 * Checks the translation of Wayland key events into Qt's: first the keysym alone through qtKey,
 * then whole events through toQKeyEvent with type, modifiers and text.
 */
#include "wayland_key_events.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <QGuiApplication>

namespace {

struct KeyCase {
  std::uint32_t keysym;
  int key;
};

TEST(WaylandKeyEventsTest, KeysymsBecomeTheKeysTheWindowsRead) {
  // Both cases of a letter give one key, and a keypad digit gives the plain digit. The keypad's
  // Enter stays apart from Return, and a key outside the mapping gives Key_unknown.
  const KeyCase cases[] = {
      {XKB_KEY_u, Qt::Key_U},
      {XKB_KEY_U, Qt::Key_U},
      {XKB_KEY_7, Qt::Key_7},
      {XKB_KEY_KP_7, Qt::Key_7},
      {XKB_KEY_Return, Qt::Key_Return},
      {XKB_KEY_KP_Enter, Qt::Key_Enter},
      {XKB_KEY_Escape, Qt::Key_Escape},
      {XKB_KEY_BackSpace, Qt::Key_Backspace},
      {XKB_KEY_F4, Qt::Key_F4},
      {XKB_KEY_space, Qt::Key_Space},
      {XKB_KEY_asciitilde, Qt::Key_AsciiTilde},
      {XKB_KEY_Super_L, Qt::Key_unknown},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.keysym);
    EXPECT_EQ(platform::qt_x11::qtKey(c.keysym), c.key);
  }
}

TEST(WaylandKeyEventsTest, ModifiersAndTextAreKept) {
  // As in the program: the keyboard device that each key event names belongs to the application.
  int argc = 1;
  // QGuiApplication keeps references to argc and argv, so both must outlive it; the array is
  // writable because argv is not const.
  char name[] = "test_wayland_adapter";
  char* argv[] = {name, nullptr};
  const QGuiApplication application(argc, argv);
  const auto hotkey =
      platform::qt_x11::toQKeyEvent(wayland::KeyEvent{true, XKB_KEY_u, "", true, true, false});
  EXPECT_EQ(hotkey->type(), QEvent::KeyPress);
  EXPECT_EQ(hotkey->key(), Qt::Key_U);
  EXPECT_EQ(hotkey->modifiers(), Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(hotkey->text().isEmpty());

  const auto digit =
      platform::qt_x11::toQKeyEvent(wayland::KeyEvent{false, XKB_KEY_KP_4, "4", false, false, false});
  EXPECT_EQ(digit->type(), QEvent::KeyRelease);
  EXPECT_EQ(digit->key(), Qt::Key_4);
  // All three flags of the event are false, so this modifier comes from the keysym XKB_KEY_KP_4
  // itself.
  EXPECT_EQ(digit->modifiers(), Qt::KeypadModifier);
  EXPECT_EQ(digit->text(), QString("4"));
}

}  // namespace
