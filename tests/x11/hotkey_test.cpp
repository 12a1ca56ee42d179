// The system-wide hotkey: grabbed with every lock state, refused when taken.

// Google Test goes first: Xlib macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <algorithm>

#include "desktop_fixture.h"
#include "qt_x11_desktop.h"

namespace x11test {
namespace {

using ui::c_modAlt;
using ui::c_modControl;
using ui::c_modShift;

// Presses real key combinations with xdotool and checks which hotkey ids come back to the
// registered handlers. In the fixture tests, recorder() appends ids to m_pressed and
// pressedBecomes() pumps the desktop until that list equals the expected one. Where a second
// client or a nested loop is involved, the test pumps by hand: processEvents() first, then
// runPosted(). The last test has no fixture and lets Qt's event loop deliver the presses to a
// QtX11Desktop.
void press(const std::string& keys) { xdotool({"key", keys}); }

class HotkeyTest : public DesktopTest {
 protected:
  ui::HotkeyHandler recorder() {
    return [this](int id) { m_pressed.push_back(id); };
  }
  // Compares the whole history, not just the last id, so a press that was delivered twice or
  // wrongly makes the lists differ and the wait run out after 3 seconds.
  bool pressedBecomes(const std::vector<int>& expected) {
    return pumpUntil([&] { return m_pressed == expected; }, std::chrono::milliseconds(3000));
  }
  std::vector<int> m_pressed;
};

TEST_F(HotkeyTest, ArrivesWhateverTheLockKeys) {
  ASSERT_TRUE(desktop().registerHotkey(7, c_modControl | c_modAlt, 'U', recorder()));
  const char* const lockKeys[] = {"", "Caps_Lock", "Num_Lock", "Caps_Lock Num_Lock"};
  // m_pressed is not cleared between rounds, so the expected list grows with it: {7} after the
  // first round, {7, 7} after the second.
  std::vector<int> expected;
  for (const std::string lock : lockKeys) {
    if (!lock.empty()) press(lock);  // lock on
    press("ctrl+alt+u");
    expected.push_back(7);
    EXPECT_TRUE(pressedBecomes(expected)) << "with '" << lock << "' on";
    // Lock keys toggle state kept by the server. Left on, Caps Lock would still be active in the
    // Num Lock round and would be switched off, not on, by the combined one.
    if (!lock.empty()) press(lock);  // and off again
  }
}

TEST_F(HotkeyTest, FollowsChangesOfTheKeyboardMapping) {
  ASSERT_TRUE(desktop().registerHotkey(7, c_modControl | c_modAlt, 'U', recorder()));
  struct Case {
    const char* what;
    std::vector<std::string> change, undo;
    const char* lock;  // held on while the hotkey is pressed
  };
  // XGrabKey works on keycodes and modifier bits, so both cases make a grab computed earlier
  // stale. In the first, Num Lock sets another modifier bit; in the second, U moves from keycode
  // 30 to 31, and a grab still on 30 would miss it.
  const Case cases[] = {
      {"NumLock moved to mod3",
       {"-e", "clear mod2", "-e", "add mod3 = Num_Lock"},
       {"-e", "clear mod3", "-e", "add mod2 = Num_Lock"},
       "Num_Lock"},
      {"U and I swapped",
       {"-e", "keycode 30 = i I", "-e", "keycode 31 = u U"},
       {"-e", "keycode 30 = u U", "-e", "keycode 31 = i I"},
       ""},
  };
  std::vector<int> expected;
  for (const Case& c : cases) {
    const auto xmodmap = [](std::vector<std::string> arguments) {
      arguments.insert(arguments.begin(), "xmodmap");
      return runTool(arguments);
    };
    ASSERT_EQ(xmodmap(c.change), 0) << c.what;
    // The server told every client before xmodmap heard back: the news is in our queue.
    desktop().processEvents();
    if (*c.lock) press(c.lock);
    press("ctrl+alt+u");
    expected.push_back(7);
    EXPECT_TRUE(pressedBecomes(expected)) << c.what;
    if (*c.lock) press(c.lock);
    // The mapping belongs to the server and outlasts this test, so it is put back even when the
    // expectation above has failed.
    EXPECT_EQ(xmodmap(c.undo), 0) << c.what;
    desktop().processEvents();
  }
}

TEST_F(HotkeyTest, OtherKeysAndModifiersDoNotCount) {
  ASSERT_TRUE(desktop().registerHotkey(7, c_modControl | c_modAlt, 'U', recorder()));
  ASSERT_TRUE(desktop().registerHotkey(8, c_modShift, '5', recorder()));
  // The near misses go first and the real combination last. Presses arrive in order, so a list of
  // exactly {8} shows that none of the five before it counted.
  for (const char* keys : {"ctrl+u", "alt+u", "ctrl+alt+shift+u", "ctrl+alt+i", "5"}) press(keys);
  press("shift+5");
  EXPECT_TRUE(pressedBecomes({8})) << "only the exact combinations";
}

TEST_F(HotkeyTest, ASecondClientIsRefusedUntilTheFirstLetsGo) {
  ASSERT_TRUE(desktop().registerHotkey(1, c_modControl | c_modAlt, 'U', recorder()));
  // The server refuses a key grab only when a different client holds it, so the conflict needs a
  // second desktop object with its own connection.
  std::unique_ptr<ui::x11::X11Desktop> other = ui::x11::X11Desktop::open();
  ASSERT_NE(other, nullptr);
  int otherPressed = 0;
  EXPECT_FALSE(other->registerHotkey(1, c_modControl | c_modAlt, 'U', [&](int) { ++otherPressed; }))
      << "BadAccess must be reported";

  press("ctrl+alt+u");
  EXPECT_TRUE(pressedBecomes({1})) << "the holder keeps its hotkey";

  // The other client registers straight afterwards without waiting, so the release has to be in
  // force at the server by the time this returns.
  desktop().unregisterHotkey(1);
  ASSERT_TRUE(other->registerHotkey(1, c_modControl | c_modAlt, 'U', [&](int) { ++otherPressed; }));
  press("ctrl+alt+u");
  EXPECT_TRUE(waitUntil([&] {
    other->processEvents();
    other->runPosted();
    return otherPressed == 1;
  }));
  // Gives the first desktop a chance to deliver a stray press before its list is checked.
  pumpOnce();
  EXPECT_EQ(m_pressed, std::vector<int>({1})) << "released hotkeys stay silent";
}

TEST_F(HotkeyTest, AHandlerMayRunANestedLoopThatHandlesXEvents) {
  int depth = 0;
  int deepest = 0;
  // The owner's loop, counting how deep the services' event handling nests.
  const auto loopOnce = [&] {
    deepest = std::max(deepest, ++depth);
    desktop().processEvents();
    --depth;
    desktop().runPosted();
  };
  std::vector<int> pressed;
  ASSERT_TRUE(desktop().registerHotkey(4, c_modControl | c_modAlt, 'U', [&](int id) {
    pressed.push_back(id);
    // The second press ends here, which stops the nesting at two levels.
    if (pressed.size() > 1) return;
    // A modal dialog's loop: the next press reaches it.
    press("ctrl+alt+u");
    EXPECT_TRUE(waitUntil([&] {
      loopOnce();
      return pressed.size() == 2;
    })) << "the next hotkey arrives in the nested loop";
  }));
  press("ctrl+alt+u");
  EXPECT_TRUE(waitUntil([&] {
    loopOnce();
    // One entry is enough to stop, yet both are expected below: the first handler does not return
    // before its nested wait has ended.
    return !pressed.empty();
  }));
  EXPECT_EQ(pressed, std::vector<int>({4, 4}));
  EXPECT_EQ(deepest, 1) << "the handler ran inside the services' event handling";
}

TEST_F(HotkeyTest, RefusesWhatItCannotGrab) {
  ASSERT_TRUE(desktop().registerHotkey(3, c_modControl | c_modAlt, 'U', recorder()));
  struct Case {
    const char* what;
    int id;
    char key;
    bool withHandler;
  };
  // Each row breaks one rule and keeps the others. Id 4 can be reused because a refused
  // registration must not occupy it.
  const Case cases[] = {
      {"an id in use", 3, 'K', true},
      {"a key that is not a letter or digit", 4, '#', true},
      {"a lower-case letter", 4, 'k', true},
      {"no handler", 4, 'K', false},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(desktop().registerHotkey(c.id, c_modControl | c_modAlt, c.key,
                                          c.withHandler ? recorder() : ui::HotkeyHandler()))
        << c.what;
  }
  desktop().unregisterHotkey(99);  // unknown ids are ignored
  press("ctrl+alt+u");
  EXPECT_TRUE(pressedBecomes({3}));
}

TEST(QtX11DesktopTest, HandlersRunFromTheQtEventLoopAndMayRunANestedOne) {
  int argc = 1;
  char name[] = "test_x11";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  platform::qt_x11::QtX11Desktop desktop(display);
  std::vector<int> pressed;
  ASSERT_TRUE(desktop.registerHotkey(5, c_modControl | c_modAlt, 'U', [&](int id) {
    pressed.push_back(id);
    if (pressed.size() > 1) return;
    // A modal dialog's loop, which the next press reaches.
    press("ctrl+alt+u");
    // The nested loop gives up after 3 seconds, before the 5-second timer below quits the
    // application. That timer also ends exec() when the first press does not arrive, so the test
    // fails instead of hanging.
    const QDeadlineTimer deadline(3000);
    while (pressed.size() < 2 && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    app.quit();
  }));
  bool fullScreenReported = false;
  desktop.watchFullScreen([&](bool) { fullScreenReported = true; });

  press("ctrl+alt+u");
  QTimer::singleShot(5000, &app, &QCoreApplication::quit);
  app.exec();
  EXPECT_EQ(pressed, std::vector<int>({5, 5}));
  EXPECT_FALSE(fullScreenReported) << "nothing is full-screen here";
}

}  // namespace
}  // namespace x11test
