// The system-wide hotkey: refused when the combination is taken or not one a
// hotkey can be, and reported from the message loop, never inside a call.

#include <vector>

#include "desktop_fixture.h"

namespace win32test {
namespace {

using HotkeyTest = DesktopTest;

constexpr uintc c_ctrlAltShift = ui::c_modControl | ui::c_modAlt | ui::c_modShift;

TEST_F(HotkeyTest, RefusesWhatCannotBeHadAndKeepsNothingThen) {
  ASSERT_TRUE(m_desktop.registerHotkey(7, c_ctrlAltShift, 'J', [](int) {}));
  struct Case {
    const char* what;
    int id;
    uintc modifiers;
    char key;
  };
  const Case cases[] = {
      {"an id in use", 7, c_ctrlAltShift, 'K'},
      {"a lower-case letter", 8, c_ctrlAltShift, 'k'},
      {"a sign", 8, c_ctrlAltShift, '!'},
      {"an unknown modifier", 8, 0x8, 'K'},
      {"a negative id", -1, c_ctrlAltShift, 'K'},
      {"an id beyond the application's", 0xC000, c_ctrlAltShift, 'K'},
      {"a combination this program holds under another id", 8, c_ctrlAltShift, 'J'},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(m_desktop.registerHotkey(c.id, c.modifiers, c.key, [](int) {})) << c.what;
  }
  // Nothing of the refused ones stayed: each combination is still free.
  TestWindow probe({u"Quillrest Probe Hotkeys", {}, false, {}});
  EXPECT_TRUE(RegisterHotKey(probe.handle(), 1, MOD_CONTROL | MOD_ALT | MOD_SHIFT, 'K'));
  UnregisterHotKey(probe.handle(), 1);
}

TEST_F(HotkeyTest, ACombinationAnotherWindowHoldsIsRefusedUntilReleased) {
  TestWindow holder({u"Quillrest Probe Holder", {}, false, {}});
  ASSERT_TRUE(RegisterHotKey(holder.handle(), 1, MOD_CONTROL | MOD_ALT, 'Q'));
  EXPECT_FALSE(m_desktop.registerHotkey(3, ui::c_modControl | ui::c_modAlt, 'Q', [](int) {}));
  UnregisterHotKey(holder.handle(), 1);
  // The refused id was not kept.
  EXPECT_TRUE(m_desktop.registerHotkey(3, ui::c_modControl | ui::c_modAlt, 'Q', [](int) {}));
  // Released with the services' own call, so that the holder could take it again.
  m_desktop.unregisterHotkey(3);
  EXPECT_TRUE(RegisterHotKey(holder.handle(), 1, MOD_CONTROL | MOD_ALT, 'Q'));
  UnregisterHotKey(holder.handle(), 1);
}

TEST_F(HotkeyTest, APressReachesItsHandlerFromTheLoop) {
  std::vector<int> pressed;
  ASSERT_TRUE(m_desktop.registerHotkey(5, ui::c_modControl | ui::c_modAlt, 'U',
                                       [&](int id) { pressed.push_back(id); }));
  ASSERT_TRUE(m_desktop.registerHotkey(6, ui::c_modAlt, '7', [&](int id) { pressed.push_back(id); }));
  EXPECT_TRUE(pressed.empty()) << "reported inside the registering call";
  // As the system delivers it, and as a sent message, which must be answered before the handler runs.
  PostMessageW(m_desktop.window(), WM_HOTKEY, 5, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'U'));
  SendMessageW(m_desktop.window(), WM_HOTKEY, 6, MAKELPARAM(MOD_ALT, '7'));
  EXPECT_TRUE(pressed.empty()) << "reported inside the services' own message handling";
  EXPECT_TRUE(pumpUntil([&] { return pressed.size() == 2; }));
  EXPECT_EQ(pressed, (std::vector<int>{6, 5}));
}

// One press of `key` while the modifiers are held, as the keyboard makes it.
void typeKeys(const std::vector<WORD>& held, WORD key) {
  std::vector<INPUT> inputs;
  const auto add = [&inputs](WORD virtualKey, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = flags;
    inputs.push_back(input);
  };
  for (WORD modifier : held) add(modifier, 0);
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier) add(*modifier, KEYEVENTF_KEYUP);
  ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

TEST_F(HotkeyTest, TheKeyboardsCombinationReachesItsHandler) {
  std::vector<int> pressed;
  ASSERT_TRUE(m_desktop.registerHotkey(9, ui::c_modControl | ui::c_modAlt, 'U',
                                       [&](int id) { pressed.push_back(id); }));
  // Other combinations of the same key first: they are not the hotkey.
  typeKeys({VK_CONTROL}, 'U');
  typeKeys({VK_CONTROL, VK_MENU, VK_SHIFT}, 'U');
  typeKeys({VK_CONTROL, VK_MENU}, 'U');
  typeKeys({VK_CONTROL, VK_MENU}, 'U');
  EXPECT_TRUE(pumpUntil([&] { return pressed.size() >= 2; }));
  pumpPending();
  EXPECT_EQ(pressed, (std::vector<int>{9, 9}));
}

TEST_F(HotkeyTest, AReleasedHotkeyIsNoLongerReported) {
  int presses = 0;
  ASSERT_TRUE(m_desktop.registerHotkey(5, ui::c_modControl | ui::c_modAlt, 'U', [&](int) { ++presses; }));
  // A press already on its way when the hotkey goes.
  PostMessageW(m_desktop.window(), WM_HOTKEY, 5, 0);
  m_desktop.unregisterHotkey(5);
  m_desktop.unregisterHotkey(99);
  pumpPending();
  pumpPending();
  EXPECT_EQ(presses, 0);
}

TEST_F(HotkeyTest, AHandlerMayReleaseItsOwnHotkey) {
  int presses = 0;
  ASSERT_TRUE(m_desktop.registerHotkey(5, ui::c_modControl | ui::c_modAlt, 'U', [&](int id) {
    ++presses;
    m_desktop.unregisterHotkey(id);
  }));
  PostMessageW(m_desktop.window(), WM_HOTKEY, 5, 0);
  PostMessageW(m_desktop.window(), WM_HOTKEY, 5, 0);
  EXPECT_TRUE(pumpUntil([&] { return presses == 1; }));
  pumpPending();
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace win32test
