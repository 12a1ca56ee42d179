// The program's start-up, main window and tray icon against the recording
// fake back end: hidden behind one icon, shown and hidden from the tray,
// tooltip and balloons from the real cycle, the tray menu, the full-screen
// notification and the order of the shut-down.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace {

using namespace apptest;

// Calls InitInstance() directly on a settings file with the default values, so the checks see the
// state that start-up itself leaves, before a single tick has run.
TEST_F(MainWindowTest, StartUpLeavesTheWindowHiddenBehindOneTrayIcon) {
  writeSettings(Settings());
  ASSERT_TRUE(theApp().InitInstance());
  EXPECT_NE(theApp().sound(), nullptr) << "the sound component lies next to the test";
  ASSERT_NE(theApp().m_mainWindow, nullptr);
  EXPECT_EQ(ui::Application::instance()->mainWindow(), theApp().m_mainWindow);

  EXPECT_FALSE(window().visible);
  EXPECT_FALSE(window().taskbarButton);
  EXPECT_EQ(m_fake.count(c_tray, "add(128,\"" + c_hint + "\")"), 1) << m_fake.dump();
  EXPECT_TRUE(tray().added);
  EXPECT_EQ(tray().tooltip, c_hint);
  EXPECT_TRUE(dlg().isTrayIconAdded());

  // The window is shown and hidden again before its update, and the log must keep that order. The
  // chain also proves presence: with shown at 0 or more, neither of the two larger indices can be
  // negative.
  const int shown = indexOf(c_window, "show(normal)");
  const int hidden = indexOf(c_window, "show(hide)");
  const int updated = indexOf(c_window, "update");
  EXPECT_TRUE(shown >= 0 && shown < hidden && hidden < updated) << m_fake.dump();
  EXPECT_EQ(window().icon.id, c_icon);
  // Comparing the whole map, not just entry 0, also rules out a second timer.
  EXPECT_EQ(window().timers, (std::map<int, uintc>{{0, 1000}}));
  const std::vector<std::pair<uintc, std::string>> systemMenu = {{0, ""}, {0x10, "关于 kplTool(&A)..."}};
  EXPECT_EQ(window().systemMenu, systemMenu);
  EXPECT_TRUE(m_fake.has("desktop", "watchFullScreen"));
  // Both lengths come from the file written at the top: 120 seconds of work and 10 of rest. Tests
  // that call start() without arguments count their ticks from these two values.
  EXPECT_EQ(dlg().cycle().workLength().size(), 120u);
  EXPECT_EQ(dlg().cycle().restLength().size(), 10u);
}

TEST_F(MainWindowTest, LeftClicksToggleTheWindowAndItsTaskbarButton) {
  start();
  // The window starts hidden, so the first click must show it and the values alternate from true.
  // The taskbar button has to follow at each step. Ending on false leaves the window hidden for
  // the double-click check below.
  for (const bool shown : {true, false, true, false}) {
    ASSERT_TRUE(m_fake.trayEvent(c_icon, TrayEvent::LeftButtonDown));
    EXPECT_EQ(window().visible, shown) << m_fake.dump();
    EXPECT_EQ(window().taskbarButton, shown);
  }
  EXPECT_EQ(m_fake.count(c_tray, "add(128,\"" + c_hint + "\")"), 1) << "hiding again adds no second icon";
  ASSERT_TRUE(m_fake.trayEvent(c_icon, TrayEvent::LeftButtonDoubleClick));
  EXPECT_FALSE(window().visible) << "a double click is no further toggle";
}

// One way for the user to dismiss the shown window. The action gets the fake back end and the
// dialog, because it is played through the back end as input and not by calling the dialog's own
// methods.
struct HideRow {
  std::string name;
  std::function<void(ui::fake::FakeBackend&, const ui::Dialog&)> act;
  // Hiding the window does not always take the taskbar button away, so each row states which of
  // the two results it expects.
  bool taskbarButtonAfter;
};

class MainWindowHides : public MainWindowTest, public ::testing::WithParamInterface<HideRow> {};

// Starts from a window opened by a tray click, dismisses it in the row's way and checks that this
// was a mere hide: the window still exists, the icon stays, no quit was requested and the timer
// still drives the cycle.
TEST_P(MainWindowHides, AndTheProgramGoesOnWithItsIcon) {
  start();
  ASSERT_TRUE(m_fake.trayEvent(c_icon, TrayEvent::LeftButtonDown));
  ASSERT_TRUE(window().visible);
  GetParam().act(m_fake, dlg());
  // An action may leave messages in the queue, so they are delivered before the state is read.
  m_fake.runPending();
  ASSERT_EQ(m_fake.windowCount(resources::c_idMainWindow), 1) << m_fake.dump();
  EXPECT_FALSE(window().visible);
  EXPECT_EQ(window().taskbarButton, GetParam().taskbarButtonAfter);
  EXPECT_TRUE(tray().added);
  EXPECT_FALSE(m_fake.quitCalled());
  // No tick has run since start(), so this one must bring the worked time to exactly 1 second.
  tick();
  EXPECT_EQ(dlg().cycle().workElapsed().size(), 1u) << "the cycle goes on";
}

// The close box and Escape leave the taskbar button in place, while OK, Enter and minimising
// remove it. Enter gives the same result as a click on OK.
INSTANTIATE_TEST_SUITE_P(
    Hide, MainWindowHides,
    ::testing::Values(
        HideRow{"CloseBox", [](ui::fake::FakeBackend& f, const ui::Dialog& d) { f.pressClose(d); }, true},
        HideRow{"Escape", [](ui::fake::FakeBackend& f, const ui::Dialog& d) { f.pressEscape(d); }, true},
        HideRow{"OkButton", [](ui::fake::FakeBackend& f, const ui::Dialog& d) { f.click(d, ui::c_idOk); },
                false},
        HideRow{"Enter", [](ui::fake::FakeBackend& f, const ui::Dialog& d) { f.pressEnter(d); }, false},
        HideRow{
            "Minimise",
            [](ui::fake::FakeBackend& f, const ui::Dialog& d) { f.chooseSystemCommand(d, ui::c_scMinimize); },
            false}),
    apptest::RowName());

// Runs the whole program through run(), so the user's choice of Exit has to come from inside the
// event loop. The test then reads the order of the shut-down from the records.
TEST_F(MainWindowTest, ExitEndsTheProgramAndReleasesTheSoundAfterTheWindow) {
  writeSettings(Settings());
  const std::string settingsBefore = apptest::readBytes(settingsFile());
  bool exited = false;
  // The idle callback plays the user once the loop has nothing else to do. It returns true when it
  // has queued something and false when it has nothing more to offer; the flag keeps it from
  // choosing Exit a second time.
  m_fake.setIdle([&] {
    if (exited) return false;
    exited = true;
    // Start-up creates a sound component of its own, so the recording one can take its place only
    // now, inside the loop. Without it there would be no "release" record to compare with the
    // others.
    useRecordingSound();
    chooseFromTrayMenu(resources::c_idExit);
    return true;
  });
  // As main() runs the program: start-up, the event loop, shut-down, then the sound.
  EXPECT_EQ(theApp().run(), 0) << m_fake.dump();

  EXPECT_TRUE(exited);
  EXPECT_TRUE(theApp().m_exitRequested);
  EXPECT_EQ(theApp().m_mainWindow, nullptr);
  EXPECT_EQ(m_fake.windowCount(resources::c_idMainWindow), 0);
  EXPECT_FALSE(tray().added);
  EXPECT_EQ(theApp().sound(), nullptr);
  // The icon goes first, then the window, then the loop is told to quit, and the sound is released
  // last. The rising chain fails if a step is missing as well as if two are swapped.
  const int removed = indexOf(c_tray, "remove");
  const int destroyed = indexOf(c_window, "destroy");
  const int quit = indexOf("app", "quit(0)");
  const int released = indexOf("sound", "release");
  EXPECT_TRUE(removed >= 0 && removed < destroyed && destroyed < quit && quit < released) << m_fake.dump();
  EXPECT_EQ(apptest::readBytes(settingsFile()), settingsBefore) << "Exit saves nothing";
}

// Calls ExitInstance() with the window still alive and no Exit command before it, so the shut-down
// has to remove the icon, the window and the full-screen watch by itself.
TEST_F(MainWindowTest, ShutDownWithTheWindowStillOpenLeavesNothingBehind) {
  start();
  theApp().ExitInstance();
  EXPECT_EQ(theApp().m_mainWindow, nullptr);
  EXPECT_EQ(m_fake.windowCount(resources::c_idMainWindow), 0);
  EXPECT_FALSE(tray().added);
  EXPECT_TRUE(m_fake.has("desktop", "watchFullScreen(stop)"));
  // While the watch runs, a full-screen change is queued as a message for the window. After the
  // stop an empty queue shows that the change was dropped.
  m_desktop.setFullScreen(true);
  EXPECT_EQ(m_fake.pendingCount(), 0u) << "no news reaches the deleted window";
}

TEST_F(MainWindowTest, ATrayHostThatReappearsGetsTheIconBack) {
  start();
  // Three ticks replace the start-up hint with the worked and remaining times. Finding the hint
  // again after a restart therefore shows that the icon was added afresh, not that an old tooltip
  // was kept.
  tick(3);
  for (int restart = 1; restart <= 2; ++restart) {
    m_fake.restartTrayHost();
    EXPECT_TRUE(tray().added);
    EXPECT_EQ(tray().tooltip, c_hint);
    // One add comes from start-up and one from each restart, so the count is 2 and then 3. A
    // second round shows that the icon comes back more than once.
    EXPECT_EQ(m_fake.count(c_tray, "add(128,\"" + c_hint + "\")"), 1 + restart);
  }
  EXPECT_TRUE(m_fake.trayEvent(c_icon, TrayEvent::LeftButtonDown)) << "the new icon answers clicks";
  EXPECT_TRUE(window().visible);
}

// Settings, a number of ticks and the tooltip expected after the last of them. The settings are
// work seconds, rest seconds and home mode, in that order.
struct TooltipRow {
  std::string name;
  Settings settings;
  int ticks;
  std::string tooltip;
};

class TrayTooltip : public MainWindowTest, public ::testing::WithParamInterface<TooltipRow> {};

TEST_P(TrayTooltip, ShowsTheLatestTick) {
  start(GetParam().settings);
  tick(GetParam().ticks);
  EXPECT_EQ(tray().tooltip, GetParam().tooltip) << m_fake.dump();
  // Pointing at the icon builds the same text again.
  const int before = static_cast<int>(m_fake.ops(c_tray).size());
  ASSERT_TRUE(m_fake.trayEvent(c_icon, TrayEvent::MouseMove));
  EXPECT_EQ(static_cast<int>(m_fake.ops(c_tray).size()), before + 2) << "the mouse, then the tooltip";
  EXPECT_EQ(tray().tooltip, GetParam().tooltip);
}

// With 120 seconds of work, 5 ticks leave 115, shown as 1 minute 55. During a rest the tooltip
// shows the coming period in full: work of 20 and rest of 10 fill ticks 1 to 30, so tick 31 is the
// first second of new work. In the last row 90061 - 1 = 90060 = 86400 + 3600 + 60, and the zero
// seconds are left out.
INSTANTIATE_TEST_SUITE_P(
    Tooltip, TrayTooltip,
    ::testing::Values(
        TooltipRow{"Working", {120, 10, false}, 5, "已工作:5 seconds\n距离休息:1 minutes,55 seconds"},
        TooltipRow{"RestJustStarted", {20, 10, false}, 20, "已工作:0 seconds\n距离休息:20 seconds"},
        TooltipRow{"Resting", {20, 10, false}, 25, "已工作:0 seconds\n距离休息:20 seconds"},
        TooltipRow{"NextWorkPeriod", {20, 10, false}, 31, "已工作:1 seconds\n距离休息:19 seconds"},
        TooltipRow{
            "LongPeriod", {90061, 10, false}, 1, "已工作:1 seconds\n距离休息:1 days,1 hours,1 minutes"}),
    apptest::RowName());

TEST_F(MainWindowTest, OneMinuteBeforeTheRestABalloonTitledReminder) {
  // The reminder is due with 60 seconds left, which is tick 15 of 75. Running on to tick 20 shows
  // that it is not repeated.
  start({75, 20, false});
  tick(20);
  const std::string balloon = "balloon(\"提醒\",\"1分钟...\",10000)";
  ASSERT_EQ(m_fake.count(c_tray, balloon), 1) << m_fake.dump();
  // The count asserted above guarantees one match, so this loop cannot pass by finding nothing.
  for (const ui::fake::Record& record : m_fake.records()) {
    if (record.window == c_tray && record.op == balloon) {
      EXPECT_EQ(record.tick, 15);
    }
  }
  EXPECT_EQ(tray().balloonTitle, "提醒");
}

TEST_F(MainWindowTest, StatusTextsShowTheValuesBeforeEachTick) {
  start();
  // The day's first start was an hour ago (the uptime); nothing worked yet.
  EXPECT_EQ(window().texts.at(resources::c_idStartupElapsed), "1 hours");
  EXPECT_EQ(window().texts.at(resources::c_idWorkElapsed), "0 seconds");
  EXPECT_EQ(window().texts.at(resources::c_idWorkRemaining), "2 minutes");
  // The texts are written before the tick is counted, so after three ticks the work fields show 2
  // seconds done and 118 left. The time since the day's first start follows the clock and already
  // shows 3 seconds. The tray tooltip, in contrast, includes the latest tick.
  tick(3);
  EXPECT_EQ(window().texts.at(resources::c_idStartupElapsed), "1 hours,3 seconds");
  EXPECT_EQ(window().texts.at(resources::c_idWorkElapsed), "2 seconds");
  EXPECT_EQ(window().texts.at(resources::c_idWorkRemaining), "1 minutes,58 seconds");
  EXPECT_FALSE(window().visible) << "the texts follow while the window is hidden";
}

// A delay command, the work length it must produce, and whether it is chosen from the menu the
// program opens or from one the tray host shows itself.
struct CommandRow {
  std::string name;
  int command;
  uintc workLength;
  bool fromHostMenu;
};

class TrayMenuCommand : public MainWindowTest, public ::testing::WithParamInterface<CommandRow> {};

// Both menu routes must lead to the same result: the work period grows, the open reminder closes,
// and the 105 seconds already worked are kept.
TEST_P(TrayMenuCommand, ReachesTheCycle) {
  start();
  tick(105);  // 15 seconds left: the reminder is up
  ASSERT_TRUE(dlg().cycle().isReminderShown());
  if (GetParam().fromHostMenu) {
    chooseFromHostMenu(GetParam().command);
  } else {
    chooseFromTrayMenu(GetParam().command);
  }
  EXPECT_EQ(dlg().cycle().workLength().size(), GetParam().workLength);
  EXPECT_FALSE(dlg().cycle().isReminderShown());
  EXPECT_EQ(dlg().cycle().workElapsed().size(), 105u);
}

// Five minutes add 300 seconds to the period of 120, giving 420. The preset time adds one more
// work period, giving 240.
INSTANTIATE_TEST_SUITE_P(
    Delay, TrayMenuCommand,
    ::testing::Values(CommandRow{"FiveMinutes", resources::c_idDelayFiveMinutes, 420, false},
                      CommandRow{"PresetTime", resources::c_idDelayPresetTime, 240, false},
                      CommandRow{"FiveMinutesFromHostMenu", resources::c_idDelayFiveMinutes, 420, true},
                      CommandRow{"PresetTimeFromHostMenu", resources::c_idDelayPresetTime, 240, true}),
    apptest::RowName());

TEST_F(MainWindowTest, RightClickOpensTheTrayMenuWhereItHappened) {
  start();
  EXPECT_EQ(tray().menu, &resources::trayMenu()) << "the tray host may show the menu itself";
  m_fake.setCursorPos({1200, 790});
  ASSERT_TRUE(m_fake.trayEvent(c_icon, TrayEvent::RightButtonDown));
  // The window must come to the foreground before the menu opens. On Windows, a tray menu whose
  // owner is not in front stays open when the user clicks elsewhere.
  const int foreground = indexOf(c_window, "foreground");
  const int menu = indexOf(c_window, "popupMenu(129,1200,790)=0");
  EXPECT_TRUE(foreground >= 0 && foreground < menu) << m_fake.dump();
  EXPECT_EQ(m_fake.pendingCount(), 0u) << "a dismissed menu sends no command";
  // A host that asks the program for its menu at a point of its own; the pointer may be elsewhere.
  ASSERT_TRUE(m_fake.trayEvent(c_icon, TrayEvent::RightButtonDown, {640, 0}));
  EXPECT_GE(indexOf(c_window, "popupMenu(129,640,0)=0"), 0) << m_fake.dump();

  struct Item {
    int id;
    const char* text;
  };
  // The numbers are written out instead of using the resource constants, so a changed constant
  // fails here too.
  const Item expected[] = {
      {32777, "设置"}, {32774, "退出"}, {32775, "延时5分钟"}, {32776, "延时一个预定时间"},
      {32779, "关于"}, {32780, "统计"}, {32781, "更多设置"}};
  const std::vector<ui::MenuItemTemplate>& items = resources::trayMenu().items;
  // The classic five first, as they always were; the newer items after them.
  ASSERT_GE(items.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(items[i].id, expected[i].id) << i;
    EXPECT_EQ(utf8(kpl::String(items[i].text)), expected[i].text) << i;
  }
  EXPECT_EQ(items.back().id, resources::c_idMoreSettings);
  EXPECT_EQ(utf8(kpl::String(items.back().text)), "更多设置");
}

TEST_F(MainWindowTest, AFullScreenProgramPostponesTheRest) {
  start({20, 10, false});
  m_desktop.setFullScreen(true);
  EXPECT_FALSE(dlg().cycle().isFullScreenApp()) << "the news travels through the window's queue";
  m_fake.runPending();
  EXPECT_TRUE(dlg().cycle().isFullScreenApp());
  // The rest is due at tick 20, but full screen adds 1200 seconds to the period: 20 + 1200 = 1220.
  // Work goes on and the single beep tells of the delay.
  tick(20);
  EXPECT_TRUE(dlg().cycle().isWorking());
  EXPECT_EQ(dlg().cycle().workLength().size(), 1220u);
  EXPECT_EQ(m_fake.count("desktop", "beep(1000,1000)"), 1);

  m_desktop.setFullScreen(false);
  m_fake.runPending();
  EXPECT_FALSE(dlg().cycle().isFullScreenApp());
  // 20 seconds are already counted, so 1200 more reach the new length of 1220. Full screen has
  // ended by then, so the rest is no longer put off.
  tick(1200);
  EXPECT_FALSE(dlg().cycle().isWorking()) << "the next due point starts the rest";
}

// One run of the cycle, the record source to look at ("sound" or "desktop") and the full list of
// operations expected from it, in order.
struct SoundRow {
  std::string name;
  bool homeMode;
  bool fullScreen;
  int ticks;
  std::string window;
  std::vector<std::string> ops;
};

class CycleSounds : public MainWindowTest, public ::testing::WithParamInterface<SoundRow> {};

TEST_P(CycleSounds, GoToTheSoundInstanceOrTheBeep) {
  const SoundRow& row = GetParam();
  start({20, 10, row.homeMode});
  if (row.fullScreen) {
    m_desktop.setFullScreen(true);
    m_fake.runPending();
  }
  tick(row.ticks);
  std::vector<std::string> ops;
  for (const std::string& op : m_fake.ops(row.window)) {
    // Comparing rfind(..., 0) with 0 is a prefix test. It keeps the opens, plays and beeps and
    // drops other records of the same source, such as watchFullScreen.
    if (op.rfind("open", 0) == 0 || op.rfind("play", 0) == 0 || op.rfind("beep", 0) == 0) ops.push_back(op);
  }
  std::vector<std::string> expected;
  // Rows hold paths relative to the program. "open resource/relax.mp3" loses its first five
  // characters, "open ", and gets the module directory in front; no separator is added, so the
  // directory must end with one.
  for (const std::string& op : row.ops)
    expected.push_back(op.rfind("open ", 0) == 0 ? "open " + utf8(kpl::getModuleDir()) + op.substr(5) : op);
  EXPECT_EQ(ops, expected) << m_fake.dump();
}

// 30 ticks cover 20 of work and 10 of rest, and 20 ticks stop where the rest falls due. Home mode
// plays files at both ends of the rest, while the other mode beeps just at its end.
INSTANTIATE_TEST_SUITE_P(
    Sound, CycleSounds,
    ::testing::Values(
        SoundRow{"HomeRestEnds",
                 true,
                 false,
                 30,
                 "sound",
                 {"open resource/relax.mp3", "play 1", "open resource/relaxEnd.mp3", "play 0"}},
        SoundRow{"HomePostponed", true, true, 20, "sound", {"open resource/relaxNotice.mp3", "play 0"}},
        SoundRow{"CompanyRestEnds", false, false, 30, "desktop", {"beep(500,1000)"}},
        SoundRow{"CompanyPostponed", false, true, 20, "desktop", {"beep(1000,1000)"}}),
    apptest::RowName());

TEST_F(MainWindowTest, EndRestMessageEndsTheRestNow) {
  start({20, 10, false});
  // The rest began at tick 20, so at tick 23 seven of its ten seconds are left. The change to work
  // below can therefore come from the message alone, since no further tick runs.
  tick(23);
  ASSERT_FALSE(dlg().cycle().isWorking());
  ASSERT_TRUE(dlg().postMessage(CkplToolDlg::c_msgEndRest));
  EXPECT_FALSE(dlg().cycle().isWorking()) << "delivered by the event loop, not at once";
  m_fake.runPending();
  EXPECT_TRUE(dlg().cycle().isWorking());
  EXPECT_EQ(dlg().cycle().workElapsed().size(), 0u);
  EXPECT_EQ(m_fake.count("desktop", "beep(500,1000)"), 1);
}

// Whether the window is shown, and the record source and operation by which the warning must then
// arrive.
struct LongDayRow {
  std::string name;
  bool visible;
  std::string window;
  std::string op;
};

class LongDayWarning : public MainWindowTest, public ::testing::WithParamInterface<LongDayRow> {};

TEST_P(LongDayWarning, FlashesTheShownWindowOrShowsABalloon) {
  apptest::g_uptime = 32400;  // nine hours since the day's first start; one tick more is too long
  start();
  if (GetParam().visible) {
    ASSERT_TRUE(m_fake.trayEvent(c_icon, TrayEvent::LeftButtonDown));
  }
  // The limit is passed on the first tick and stays passed on the next two, so a count of 1 shows
  // that the warning is not repeated.
  tick(3);
  EXPECT_EQ(m_fake.count(GetParam().window, GetParam().op), 1) << m_fake.dump();
  // The row's own channel has one record already, so a sum of 1 means that the other channel
  // stayed silent.
  EXPECT_EQ(m_fake.count(c_window, "flash") + m_fake.count(c_tray, "balloon(\"提醒\",\"...！\",10000)"), 1);
}

INSTANTIATE_TEST_SUITE_P(LongDay, LongDayWarning,
                         ::testing::Values(LongDayRow{"Hidden", false, "tray128",
                                                      "balloon(\"提醒\",\"...！\",10000)"},
                                           LongDayRow{"Shown", true, "102", "flash"}),
                         apptest::RowName());

}  // namespace
