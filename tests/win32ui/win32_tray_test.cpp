// The notification-area icon through the shell (under Wine the icon lands in
// Wine's own tray window): its callbacks sent as the shell sends them reach
// the owner as TrayEvents, a restarted shell is announced, and the kept menu
// answers the keyboard's context-menu key.
#include <gtest/gtest.h>

#include <vector>

#include "resources/main_window_resources.h"
#include "win32_test_support.h"
#include "win32_tray.h"

namespace {

using win32test::backend;

// Stands in for the owner of a tray icon and keeps mouse events, menu commands and shell restarts
// apart. A test can therefore show that one kind arrived and the others did not.
class TrayRecorder : public ui::TrayEvents {
 public:
  struct Note {
    int iconId;
    ui::TrayEvent event;
    ui::Point at;
  };
  std::vector<Note> notes;
  std::vector<int> commands;
  int hostsHeard = 0;

  void trayNotify(int iconId, ui::TrayEvent event, ui::Point at) override {
    notes.push_back({iconId, event, at});
  }
  void trayMenuCommand(int commandId) override { commands.push_back(commandId); }
  void trayHostCreated() override { ++hostsHeard; }
};

constexpr UINT c_callback = ui::win32::BackendWindow::c_msgTrayCallback;

// What the shell sends for a version-4 icon: the event and icon id in lParam, the point in wParam.
void sendAsShell(int iconId, UINT event, int x, int y) {
  // SendMessageW returns after the window has handled the message, so tests can look at the notes
  // at once without running the loop. The casts to WORD keep the low 16 bits: -20 travels as
  // 0xFFEC and has to be sign-extended by the receiver to come out as -20 again.
  SendMessageW(backend().hiddenWindow(), c_callback, MAKEWPARAM(static_cast<WORD>(x), static_cast<WORD>(y)),
               MAKELPARAM(event, iconId));
}

// Presses the keys in the popup menu that is open now (from a thread timer, which menus dispatch).
thread_local std::vector<UINT> t_menuKeys;
// Fires every 50 ms and does nothing until a visible window of the system's menu class #32768
// exists. It then kills its own timer before posting, so the keys are pressed once per menu.
void CALLBACK pressMenuKeys(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND menu = FindWindowW(L"#32768", nullptr);
  if (menu == nullptr || !IsWindowVisible(menu)) return;
  KillTimer(nullptr, timer);
  for (UINT key : t_menuKeys) {
    PostMessageW(menu, WM_KEYDOWN, key, 1);
    PostMessageW(menu, WM_KEYUP, key, 0xC0000001);
  }
}

// The keys and the timer must be in place before open() is called, because open() does not come
// back until the menu closes; the timer's tick is what closes it, from within the menu's own loop.
int chooseFromMenu(const std::vector<UINT>& keys, const std::function<int()>& open) {
  t_menuKeys = keys;
  SetTimer(nullptr, 0, 50, &pressMenuKeys);
  return open();
}

TEST(Win32Tray, TheIconIsAddedChangedAndRemovedInTheShellsTray) {
  TrayRecorder owner;
  const auto icon = backend().createTrayIcon(owner, resources::c_idAppIcon);
  EXPECT_TRUE(icon->isHostPresent()) << "the shell's tray window";
  EXPECT_FALSE(icon->setTooltip(u"not yet")) << "an icon not added cannot change";
  ASSERT_TRUE(icon->add(ui::Icon{resources::c_idAppIcon}, u"单击这里隐藏或显示任务栏"));
  EXPECT_TRUE(icon->setTooltip(u"已工作:1 minute\n距离休息:51 minutes"));
  EXPECT_TRUE(icon->showBalloon(u"提醒", u"休息时间到了", 10000));
  EXPECT_TRUE(icon->remove());
  EXPECT_FALSE(icon->remove()) << "gone already";
}

// Seven messages go to the first icon and one to icon 7. Four of the seven are to be reported, and
// their points rise by one in x and y, so note i must lie at (1200 + i, 790 + i), from (1200, 790)
// to (1203, 793). A button-up let through would make a fifth note and shift the later ones.
TEST(Win32Tray, CallbacksReachTheOwnerOfTheirIconAsMouseEvents) {
  TrayRecorder main;
  TrayRecorder other;
  const auto mainIcon = backend().createTrayIcon(main, resources::c_idAppIcon);
  const auto otherIcon = backend().createTrayIcon(other, 7);
  const struct {
    int iconId;
    UINT message;
    int x, y;
  } sent[] = {
      {resources::c_idAppIcon, WM_MOUSEMOVE, 1200, 790},
      {resources::c_idAppIcon, WM_LBUTTONDOWN, 1201, 791},
      {resources::c_idAppIcon, WM_LBUTTONUP, 1201, 791},  // not reported
      {resources::c_idAppIcon, NIN_SELECT, 1201, 791},    // not reported
      {resources::c_idAppIcon, WM_LBUTTONDBLCLK, 1202, 792},
      {7, WM_RBUTTONDOWN, -20, 5},  // a screen left of the primary one
      {resources::c_idAppIcon, WM_RBUTTONDOWN, 1203, 793},
      {resources::c_idAppIcon, WM_CONTEXTMENU, 1203, 793},  // after the click: the owner's menu
  };
  for (const auto& s : sent) sendAsShell(s.iconId, s.message, s.x, s.y);
  ASSERT_EQ(main.notes.size(), 4u);
  const ui::TrayEvent want[] = {ui::TrayEvent::MouseMove, ui::TrayEvent::LeftButtonDown,
                                ui::TrayEvent::LeftButtonDoubleClick, ui::TrayEvent::RightButtonDown};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(main.notes[i].iconId, resources::c_idAppIcon);
    EXPECT_EQ(main.notes[i].event, want[i]) << i;
    EXPECT_EQ(main.notes[i].at, (ui::Point{1200 + static_cast<int>(i), 790 + static_cast<int>(i)})) << i;
  }
  ASSERT_EQ(other.notes.size(), 1u);
  EXPECT_EQ(other.notes[0].event, ui::TrayEvent::RightButtonDown);
  EXPECT_EQ(other.notes[0].at, (ui::Point{-20, 5}));
  // The first icon was given no menu, so its WM_CONTEXTMENU leaves no command behind.
  EXPECT_TRUE(main.commands.empty());
}

TEST(Win32Tray, ARestartedShellIsAnnouncedToEveryIcon) {
  TrayRecorder first;
  TrayRecorder second;
  auto firstIcon = backend().createTrayIcon(first, 1);
  {
    const auto secondIcon = backend().createTrayIcon(second, 2);
    // RegisterWindowMessageW gives the same number for the same name throughout the session, so
    // this is the message the shell broadcasts when its taskbar is created.
    SendMessageW(backend().hiddenWindow(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  }
  // The second icon was destroyed at the end of the block above, so this announcement is the first
  // owner's second and passes the second owner by.
  SendMessageW(backend().hiddenWindow(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_EQ(first.hostsHeard, 2);
  EXPECT_EQ(second.hostsHeard, 1) << "an icon that is gone hears nothing";
}

// The first Down selects the top item and the second moves to c_idExit, which Enter chooses. The
// command is checked without running the loop, so it has to reach the owner before the send
// returns.
TEST(Win32Tray, TheContextMenuKeyOpensTheKeptMenu) {
  TrayRecorder owner;
  const auto icon = backend().createTrayIcon(owner, resources::c_idAppIcon);
  icon->setMenu(resources::trayMenu());
  chooseFromMenu({VK_DOWN, VK_DOWN, VK_RETURN}, [&] {
    sendAsShell(resources::c_idAppIcon, WM_CONTEXTMENU, 1200, 700);
    return 0;
  });
  EXPECT_EQ(owner.commands, (std::vector<int>{resources::c_idExit}));
  EXPECT_TRUE(owner.notes.empty());
}

// Here the chosen id comes back as the return value instead of through an owner's handler, and
// Escape gives 0. The dialog is created first because the menu needs a window to belong to.
TEST(Win32Menu, ThePopupReturnsTheChosenItemOrNothing) {
  win32test::Recorder dlg(resources::mainWindowTemplate());
  ASSERT_TRUE(dlg.create());
  const struct {
    std::vector<UINT> keys;
    int chosen;
  } cases[] = {{{VK_DOWN, VK_RETURN}, resources::c_idSettings},
               {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, resources::c_idDelayFiveMinutes},
               {{VK_ESCAPE}, 0}};
  for (const auto& c : cases) {
    const int chosen = chooseFromMenu(c.keys, [&] {
      return backend().trackPopupMenu(resources::trayMenu(), ui::Point{300, 200}, *dlg.peer());
    });
    EXPECT_EQ(chosen, c.chosen);
  }
}

}  // namespace
