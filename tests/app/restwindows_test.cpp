// The rest windows against the recording fake back end, driven by the real
// cycle of the main window: the reminder's countdown, the lock screen's
// opening, tick, painting and closing, and the question window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "resources/rest_window_resources.h"

namespace {

using namespace apptest;

// The fake files its records under a window's id as text; "app", "desktop" and "sound" serve the
// same purpose for what belongs to no window.
const std::string c_lock = "130";
const std::string c_question = "131";
const std::string c_reminder = "132";
const std::string c_hotkeyOp = "registerHotkey(49152,3,U)";

// work 20 s, rest 15 s: the reminder opens on tick 5, the rest on tick 20.
constexpr uintc c_work = 20;
// One tick into the rest the lock screen shows "14 seconds", the text that several paint checks
// measure.
constexpr uintc c_rest = 15;

// The texts a paint drew, in order.
std::vector<std::string> drawnTexts(const std::vector<std::string>& ops) {
  std::vector<std::string> texts;
  for (const std::string& op : ops) {
    // The opening bracket is part of the prefix, so "textColor(" is not taken for drawn text.
    if (op.rfind("text(", 0) == 0) texts.push_back(op);
  }
  return texts;
}

// A seed whose two factors are both zero (wantZero) or both non-zero.
uintc seedWithFactors(bool wantZero) {
  // Tries seeds in turn, since the numbers rand() yields for a seed depend on the C library. With
  // wantZero the first factor alone is tested, which is enough to make the product zero.
  for (uintc seed = 1;; ++seed) {
    // Seeding and then drawing twice repeats what the question window does with its tick count.
    // The order and the remainder by 100 must match it, or the seed found here gives other factors
    // there.
    std::srand(seed);
    const int first = std::rand() % 100;
    const int second = std::rand() % 100;
    if (wantZero ? first == 0 : (first != 0 && second != 0)) return seed;
  }
}

class RestWindowsTest : public MainWindowTest {
 protected:
  // Brings the app to the tick on which the rest starts, with none of it used up. A failed ASSERT
  // leaves only this helper, not the calling test.
  void startRest(bool homeMode) {
    start({c_work, c_rest, homeMode});
    tick(static_cast<int>(c_work));
    ASSERT_NE(dlg().lockScreen(), nullptr) << m_fake.dump();
  }

  // Valid only while a rest is on; once it ends dlg().lockScreen() is null, and the tests check
  // that pointer instead.
  CNotifyDlg& lock() { return *dlg().lockScreen(); }

  // Ctrl+Alt+U while the lock screen holds the keyboard.
  CAskDlg* openQuestion(uintc tickCount) {
    // Set before the key press because the window draws its factors from the tick count when it
    // opens.
    m_desktop.setTickCount(tickCount);
    EXPECT_TRUE(m_fake.pressHotkey(lock(), CNotifyDlg::c_hotkeyId));
    return lock().questionWindow();
  }

  bool before(const std::string& window1, const std::string& op1, const std::string& window2,
              const std::string& op2) const {
    const int first = indexOf(window1, op1);
    const int second = indexOf(window2, op2);
    // Both operations must have been recorded: a missing one has a negative index, which would
    // otherwise count as earlier than everything.
    return first >= 0 && second >= 0 && first < second;
  }
};

// The parameter is the mode, true for home and false for company, so each test here runs once in
// either.
class ModeTest : public RestWindowsTest, public ::testing::WithParamInterface<bool> {};

std::string modeName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Home" : "Company"; }

TEST_P(ModeTest, ReminderCountsFifteenToOneInTheCornerWithoutTakingTheFocus) {
  const bool home = GetParam();
  start({c_work, c_rest, home});
  tick(5);
  ASSERT_NE(dlg().reminder(), nullptr) << m_fake.dump();
  const CPreviousNotifyDlg& reminder = *dlg().reminder();
  // 51 x 24 dialog units at 2 x 2 pixels each, flush in the corner of the 1280 x 800 screen.
  EXPECT_EQ(m_fake.state(reminder).rect, (ui::Rect{1178, 752, 1280, 800}));
  EXPECT_TRUE(m_fake.state(reminder).topmost);

  std::vector<std::string> shown;
  // The reminder opened on tick 5, and the fifteenth tick from here is tick 20, where the rest
  // closes it. The null check ends the loop if it goes too soon; the shorter list then fails the
  // comparison.
  for (int second = 0; second < 15 && dlg().reminder() != nullptr; ++second) {
    const std::vector<std::string> ops = m_fake.paint(*dlg().reminder());
    if (second == 0) {
      // The background has to be the first operation of a paint, since anything drawn earlier
      // would be wiped out by it.
      EXPECT_EQ(ops.front(), home ? "fill(0,0,102,48,#000000)" : "defaultErase");
      EXPECT_NE(std::find(ops.begin(), ops.end(), "textColor(#ff0000)"), ops.end());
      EXPECT_NE(std::find(ops.begin(), ops.end(), "font(\"Courier New\",200)"), ops.end());
    }
    for (const std::string& text : drawnTexts(ops)) shown.push_back(text);
    tick();
  }
  std::vector<std::string> expected;
  for (int n = 15; n >= 1; --n) {
    const int width = n >= 10 ? 20 : 10;  // 10 pixels a digit, a line 25 high
    // Centred in 102 x 48 pixels: "15" starts at (102 - 20) / 2 = 41 and "9" at (102 - 10) / 2 =
    // 46, both at (48 - 25) / 2 = 11 after rounding down.
    expected.push_back("text(" + std::to_string((102 - width) / 2) + ",11,\"" + std::to_string(n) + "\")");
  }
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(dlg().reminder(), nullptr) << "gone when the rest begins";
  // Fifteen ticks follow the opening, but the last one closes the window, which leaves fourteen
  // that bring it to the front again.
  EXPECT_EQ(m_fake.count(c_reminder, "setPos(topmost,0,0,0,0,0x13)"), 14);
  EXPECT_FALSE(m_fake.has(c_reminder, "foreground"));
}

TEST_P(ModeTest, LockScreenOpensInOrderOverTheScreen) {
  const bool home = GetParam();
  startRest(home);
  // Each pair is a record owner and an operation, listed in the order they must happen. The
  // desktop's picture is taken before the lock screen is shown, as it would otherwise show the
  // lock screen itself.
  std::vector<std::pair<std::string, std::string>> order{
      {c_lock, "create"},      {c_lock, "setPos(topmost,0,0,1280,800,0x0)"},
      {"app", "grabDesktop"},  {"desktop", "hidePanels"},
      {"desktop", c_hotkeyOp}, {c_lock, "setTimer(0,1000)"},
      {c_lock, "show(show)"},  {c_lock, "update"},
  };
  // Home mode never shows the desktop's picture, so it takes none.
  if (home) order.erase(order.begin() + 2);
  EXPECT_EQ(m_fake.has("app", "grabDesktop"), !home);
  // Checking neighbours is enough: if each step comes before the next, the whole chain is in
  // order.
  for (std::size_t i = 1; i < order.size(); ++i) {
    EXPECT_TRUE(before(order[i - 1].first, order[i - 1].second, order[i].first, order[i].second))
        << order[i - 1].second << " before " << order[i].second << "\n"
        << m_fake.dump();
  }
  EXPECT_TRUE(m_desktop.panelsHidden());
  EXPECT_EQ(m_fake.windowCount(resources::c_idReminder), 0);
}

TEST_P(ModeTest, RestMusicStartsOnceTheLockScreenIsDrawn) {
  const bool home = GetParam();
  const std::string music = "open " + utf8(kpl::getModuleDir()) + "resource/relax.mp3";
  startRest(home);
  // Opening the lock screen does not start the music by itself; the paints and pending work below
  // do.
  EXPECT_FALSE(m_fake.has("sound", music)) << "not before the screen is covered";
  // Painted twice on purpose: a second paint before the pending work runs must not start the music
  // again.
  m_fake.paint(lock());
  m_fake.paint(lock());
  m_fake.runPending();
  EXPECT_EQ(m_fake.count("sound", music), home ? 1 : 0);
  EXPECT_EQ(m_fake.count("sound", "play 1"), home ? 1 : 0);
  tick(3);
  EXPECT_EQ(m_fake.count("sound", "play 1"), home ? 1 : 0) << "once per rest";
}

// Covers a rest whose window never receives a paint: the tick starts the music then, so home mode
// is not left silent.
TEST_F(RestWindowsTest, RestMusicStartsOnTheFirstTickOfALockScreenNeverDrawn) {
  startRest(true);
  tick();
  EXPECT_EQ(m_fake.count("sound", "play 1"), 1);
}

TEST_P(ModeTest, LockScreenPaintsTheRestLeft) {
  const bool home = GetParam();
  startRest(home);
  tick();
  const std::vector<std::string> ops = m_fake.paint(lock());
  ASSERT_FALSE(ops.empty());
  // Home mode paints plain black, company mode lays the picture of the desktop underneath.
  EXPECT_EQ(ops.front(), home ? "fill(0,0,1280,800,#000000)" : "bitmap(1280x800,0,0,1280,800)");
  // "14 seconds": 10 units of 10 pixels, 25 high; centred, or 10 pixels from the bottom-right corner.
  EXPECT_EQ(drawnTexts(ops), std::vector<std::string>{home ? "text(590,387,\"14 seconds\")"
                                                           : "text(1170,765,\"14 seconds\")"});
  EXPECT_NE(std::find(ops.begin(), ops.end(), "textColor(#ff0000)"), ops.end());
  EXPECT_NE(std::find(ops.begin(), ops.end(), "transparent(1)"), ops.end());
}

TEST_P(ModeTest, DisplayGoesOffOnceOnTheSixthTickInHomeModeOnly) {
  const bool home = GetParam();
  startRest(home);
  tick(5);
  EXPECT_TRUE(m_desktop.displayOn());
  tick();
  EXPECT_EQ(m_desktop.displayOn(), !home);
  EXPECT_EQ(lock().isDisplaySwitchedOff(), home);
  // This is recorded as a displayPower(on) too, and so has to be included in the count at the end.
  m_desktop.setDisplayPower(true);  // the user wakes it
  // The display is switched off once per rest; further ticks must leave it on after the user has
  // woken it.
  tick(3);
  EXPECT_EQ(m_fake.count("desktop", "displayPower(off)"), home ? 1 : 0);
  // Nine ticks of the rest are used, so fifteen more run past its end and nine ticks into the next
  // work period.
  tick(static_cast<int>(c_rest));
  EXPECT_EQ(dlg().lockScreen(), nullptr);
  EXPECT_EQ(m_fake.count("desktop", "displayPower(on)"), home ? 2 : 1) << "the user's wake-up, then the end";
}

TEST_P(ModeTest, RestRunningOutPutsEverythingBack) {
  const bool home = GetParam();
  startRest(home);
  // Past the sixth tick, so in home mode the display is already off and the end of the rest has to
  // bring it back.
  tick(7);
  openQuestion(4242);
  tick(static_cast<int>(c_rest) - 7);
  EXPECT_EQ(dlg().lockScreen(), nullptr);
  EXPECT_EQ(m_fake.windowCount(resources::c_idLockScreen), 0);
  EXPECT_EQ(m_fake.windowCount(resources::c_idQuestionWindow), 0) << "the question goes with the lock screen";
  EXPECT_FALSE(m_desktop.panelsHidden());
  EXPECT_TRUE(m_desktop.displayOn());
  EXPECT_FALSE(m_desktop.isHotkeyRegistered(CNotifyDlg::c_hotkeyId));
  // The windows go first, then the panels return, then the music stops.
  EXPECT_TRUE(before(c_question, "destroy", "desktop", "showPanels"));
  EXPECT_TRUE(before("desktop", "showPanels", "sound", "close"));
  // The rest music must be closed before the end sound is opened, and home mode is the one that
  // plays this sound.
  if (home) {
    EXPECT_TRUE(
        before("sound", "close", "sound", "open " + utf8(kpl::getModuleDir()) + "resource/relaxEnd.mp3"));
  }
  EXPECT_TRUE(dlg().cycle().isWorking());
}

INSTANTIATE_TEST_SUITE_P(Mode, ModeTest, ::testing::Bool(), modeName);

TEST_F(RestWindowsTest, ReminderClosesItselfThroughTheCycleAtZero) {
  start({c_work, c_rest, true});
  tick(5);
  // Fires the reminder's own timer without ticking the cycle, so the countdown alone drives it.
  // Fourteen firings bring it from 15 to 1, and the next one reaches zero and closes it.
  for (int i = 0; i < 14; ++i) ASSERT_TRUE(m_fake.fireTimer(*dlg().reminder(), 0));
  EXPECT_EQ(dlg().reminder()->countdown(), 1u);
  ASSERT_TRUE(m_fake.fireTimer(*dlg().reminder(), 0));
  EXPECT_EQ(dlg().reminder(), nullptr);
  // The window being gone is not enough: the cycle has to know as well, or it would still count
  // the reminder as shown.
  EXPECT_FALSE(dlg().cycle().isReminderShown());
  EXPECT_EQ(m_fake.windowCount(resources::c_idReminder), 0);
}

TEST_F(RestWindowsTest, ReminderClosesEarlyForEveryMenuCommand) {
  for (int command : {resources::c_idDelayFiveMinutes, resources::c_idDelayPresetTime, resources::c_idExit}) {
    SCOPED_TRACE(command);
    start({c_work, c_rest, true});
    tick(6);
    ASSERT_NE(dlg().reminder(), nullptr);
    chooseFromTrayMenu(command);
    EXPECT_EQ(m_fake.windowCount(resources::c_idReminder), 0);
    EXPECT_FALSE(dlg().cycle().isReminderShown());
    // Each command gets a newly started app, so the current one is shut down and its state cleared
    // before the loop starts the next.
    theApp().ExitInstance();
    theApp().clear();
  }
}

TEST_F(RestWindowsTest, KeysAndTheCloseBoxLeaveTheLockScreen) {
  startRest(true);
  m_fake.pressEnter(lock());
  m_fake.pressEscape(lock());
  m_fake.pressClose(lock());
  // Runs whatever the keys may have posted, so that a close arriving late would be noticed too.
  m_fake.runPending();
  ASSERT_NE(dlg().lockScreen(), nullptr);
  EXPECT_TRUE(m_fake.state(lock()).visible);
  EXPECT_FALSE(m_fake.has(c_lock, "destroy"));
  EXPECT_FALSE(m_fake.has(c_lock, "show(hide)"));
}

TEST_F(RestWindowsTest, TickMinimisesSystemMonitorsByExactTitle) {
  startRest(false);
  const ui::WindowId manager = m_desktop.addWindow("Windows Task Manager");
  const ui::WindowId monitor = m_desktop.addWindow("System Monitor");
  // Begins with a watched title, and the next window differs from it in case alone; neither may be
  // minimised.
  const ui::WindowId other = m_desktop.addWindow("Windows Task Manager - notes.txt");
  const ui::WindowId lower = m_desktop.addWindow("windows task manager");
  tick();
  EXPECT_TRUE(m_desktop.isMinimized(manager));
  EXPECT_TRUE(m_desktop.isMinimized(monitor));
  EXPECT_FALSE(m_desktop.isMinimized(other));
  EXPECT_FALSE(m_desktop.isMinimized(lower));
}

TEST_F(RestWindowsTest, TickRaisesTheLockScreenAndTheQuestionAboveIt) {
  startRest(false);
  // Drops what the opening recorded, so the count below belongs to this single tick.
  m_fake.clearRecords();
  tick();
  EXPECT_EQ(m_fake.count(c_lock, "setPos(topmost,0,0,0,0,0x3)"), 1);
  openQuestion(7);
  m_fake.clearRecords();
  tick();
  // Of two topmost windows the one raised last lies above, so the question must follow the lock
  // screen or it would disappear behind it.
  EXPECT_TRUE(before(c_lock, "setPos(topmost,0,0,0,0,0x3)", c_question, "setPos(topmost,0,0,0,0,0x3)"))
      << m_fake.dump();
}

TEST_F(RestWindowsTest, DisplayStaysOnWhileTheQuestionIsOpen) {
  startRest(true);
  tick(4);
  CAskDlg* question = openQuestion(99);
  ASSERT_NE(question, nullptr);
  // The sixth tick, on which home mode switches the display off, passes while the question is
  // open.
  tick(4);  // ticks 5 to 8
  EXPECT_TRUE(m_desktop.displayOn());
  m_fake.pressEscape(*question);
  // This is the ninth tick: the switch-off is put off rather than lost, so the rule cannot be tied
  // to the sixth tick exactly.
  tick();
  EXPECT_FALSE(m_desktop.displayOn()) << "the first tick without a question window";
}

struct ScreensRow {
  std::string name;
  std::vector<ui::Rect> screens;  // primary first
  // The rectangle around all screens together, in the form the record of setPos gives it.
  std::string cover;
  std::string homeText;
  std::string companyText;
};

class LockScreenScreens : public RestWindowsTest, public ::testing::WithParamInterface<ScreensRow> {};

TEST_P(LockScreenScreens, CoverAllWithTheCountdownOnThePrimary) {
  const ScreensRow& row = GetParam();
  for (bool home : {true, false}) {
    SCOPED_TRACE(home ? "home" : "company");
    // The screens have to be in place before the rest starts, since the lock screen is sized as it
    // opens.
    m_desktop.setScreens(row.screens);
    startRest(home);
    EXPECT_TRUE(m_fake.has(c_lock, "setPos(topmost," + row.cover + ",0x0)")) << m_fake.dump();
    tick();
    EXPECT_EQ(drawnTexts(m_fake.paint(lock())),
              std::vector<std::string>{home ? row.homeText : row.companyText});
    theApp().ExitInstance();
    theApp().clear();
    // Without this the company run could pass on the setPos that the home run recorded.
    m_fake.clearRecords();
  }
}

// In PrimaryRight the primary screen starts at x = 1920 and is 1024 high, so the centred text
// lands at 1920 + 590 = 2510 and (1024 - 25) / 2 = 499, and the corner text at 3200 - 110 = 3090
// and 1024 - 35 = 989. The cover still takes its height of 1080 from the other screen.
INSTANTIATE_TEST_SUITE_P(Screens, LockScreenScreens,
                         ::testing::Values(ScreensRow{"One",
                                                      {{0, 0, 1280, 800}},
                                                      "0,0,1280,800",
                                                      "text(590,387,\"14 seconds\")",
                                                      "text(1170,765,\"14 seconds\")"},
                                           ScreensRow{"PrimaryLeft",
                                                      {{0, 0, 1280, 800}, {1280, 0, 3200, 1080}},
                                                      "0,0,3200,1080",
                                                      "text(590,387,\"14 seconds\")",
                                                      "text(1170,765,\"14 seconds\")"},
                                           ScreensRow{"PrimaryRight",
                                                      {{1920, 0, 3200, 1024}, {0, 0, 1920, 1080}},
                                                      "0,0,3200,1080",
                                                      "text(2510,499,\"14 seconds\")",
                                                      "text(3090,989,\"14 seconds\")"}),
                         RowName());

TEST_F(RestWindowsTest, AScreenPluggedInOrRemovedIsCoveredOnTheNextTick) {
  startRest(true);
  m_desktop.setScreens({{0, 0, 1280, 800}, {1280, 0, 3200, 1080}});
  tick();
  EXPECT_TRUE(m_fake.has(c_lock, "setPos(topmost,0,0,3200,1080,0x0)"));
  m_desktop.setScreens({{0, 0, 1280, 800}});
  // The opening already recorded a cover of 1280 x 800; it has to go, or the check after the tick
  // would find that one.
  m_fake.clearRecords();
  tick();
  EXPECT_TRUE(m_fake.has(c_lock, "setPos(topmost,0,0,1280,800,0x0)"));
  // The existing lock screen is resized, not replaced by another.
  EXPECT_EQ(m_fake.windowCount(resources::c_idLockScreen), 1);
}

TEST_F(RestWindowsTest, ARestCountedPastItsLengthShowsZero) {
  startRest(true);
  tick(5);
  theApp().m_relaxTime = kpl::TimeCount(3);
  // Five seconds rested against a new length of three would be below zero, so the text stops at 0.
  // No tick follows, because the next one would end the rest.
  dlg().cycle().ApplySettings();
  EXPECT_EQ(utf8(lock().remainingText()), "0 seconds");
  // One character fewer than "14 seconds" makes the text 90 pixels wide, so it starts at (1280 -
  // 90) / 2 = 595.
  EXPECT_EQ(drawnTexts(m_fake.paint(lock())), std::vector<std::string>{"text(595,387,\"0 seconds\")"});
}

TEST_F(RestWindowsTest, QuestionOpensCentredWithFactorsFromTheTickCount) {
  startRest(false);
  CAskDlg* question = openQuestion(123456);
  ASSERT_NE(question, nullptr);
  // Repeats the window's own draw: same seed, then first and second factor in this order.
  std::srand(123456);
  const int first = std::rand() % 100;
  const int second = std::rand() % 100;
  EXPECT_EQ(question->firstFactor(), first);
  EXPECT_EQ(question->secondFactor(), second);
  const ui::fake::WindowState& state = m_fake.state(*question);
  EXPECT_EQ(state.texts.at(resources::c_idFirstFactor), std::to_string(first));
  EXPECT_EQ(state.texts.at(resources::c_idSecondFactor), std::to_string(second));
  EXPECT_EQ(state.title, "kplAskDlg");
  EXPECT_TRUE(state.visible);
  // 215 x 89 dialog units are 430 x 178 pixels, centred on the 1280 x 800 screen.
  EXPECT_TRUE(m_fake.has(c_question, "setPos(topmost,425,311,0,0,0x1)")) << m_fake.dump();

  // A different tick count, so a window opened by mistake would be seeded anew; the same pointer
  // must still be there afterwards.
  m_desktop.setTickCount(1);
  EXPECT_TRUE(m_desktop.pressHotkey(CNotifyDlg::c_hotkeyId));
  EXPECT_EQ(m_fake.windowCount(resources::c_idQuestionWindow), 1) << "no second question while one is open";
  EXPECT_EQ(lock().questionWindow(), question);
}

// Here the key arrives from the desktop instead of through the lock screen, and it has to open the
// question all the same.
TEST_F(RestWindowsTest, TheDesktopsHotkeyOpensTheQuestionToo) {
  startRest(true);
  ASSERT_TRUE(m_desktop.pressHotkey(CNotifyDlg::c_hotkeyId));
  EXPECT_NE(lock().questionWindow(), nullptr);
}

struct AnswerRow {
  std::string name;
  std::string prefix;  // the answer is prefix + product + suffix
  int offset;          // added to the product
  std::string suffix;
  bool right;
};

class QuestionAnswer : public RestWindowsTest, public ::testing::WithParamInterface<AnswerRow> {};

TEST_P(QuestionAnswer, RightEndsTheRestWrongClearsTheField) {
  const AnswerRow& row = GetParam();
  startRest(false);
  // Neither factor may be zero here: with a product of 0, "-0" and "x0" would both read as the
  // right answer and the rows for wrong ones would fail.
  CAskDlg* question = openQuestion(seedWithFactors(false));
  ASSERT_NE(question, nullptr);
  const int product = question->firstFactor() * question->secondFactor();
  const std::string answer = row.prefix + std::to_string(product + row.offset) + row.suffix;
  m_fake.type(*question, resources::c_idAnswer, wide(answer));
  m_fake.pressEnter(*question);
  if (!row.right) {
    EXPECT_EQ(m_fake.state(*question).texts.at(resources::c_idAnswer), "");
    // A right answer posts the end of the rest, so an empty queue shows that the wrong one posted
    // nothing.
    EXPECT_EQ(m_fake.pendingCount(), 0u);
    m_fake.runPending();
    EXPECT_FALSE(dlg().cycle().isWorking());
    return;
  }
  EXPECT_EQ(m_fake.windowCount(resources::c_idQuestionWindow), 1) << "the question stays until the rest ends";
  EXPECT_FALSE(dlg().cycle().isWorking()) << "the end of the rest is posted";
  m_fake.runPending();
  EXPECT_TRUE(dlg().cycle().isWorking());
  EXPECT_EQ(m_fake.windowCount(resources::c_idQuestionWindow), 0);
  EXPECT_EQ(dlg().lockScreen(), nullptr);
}

// The answer is read as a leading number: blanks and a sign are accepted and text after the digits
// is ignored. With factors 7 and 8, "56abc" and a blank, tab and plus before 56 are right, while
// "57", "-56" and "x56" are wrong, the last because it has no leading digits.
INSTANTIATE_TEST_SUITE_P(
    Answers, QuestionAnswer,
    ::testing::Values(AnswerRow{"Product", "", 0, "", true}, AnswerRow{"TrailingText", "", 0, "abc", true},
                      AnswerRow{"BlanksAndPlus", " \t+", 0, "", true}, AnswerRow{"OneMore", "", 1, "", false},
                      AnswerRow{"Negative", "-", 0, "", false}, AnswerRow{"TextFirst", "x", 0, "", false}),
    RowName());

TEST_F(RestWindowsTest, WithAZeroFactorTextWithoutDigitsIsRight) {
  startRest(false);
  CAskDlg* question = openQuestion(seedWithFactors(true));
  ASSERT_NE(question, nullptr);
  // Text without a leading number reads as 0, which equals the product when a factor is zero. The
  // OK button is used here, where the answer rows press Enter.
  m_fake.type(*question, resources::c_idAnswer, wide("none"));
  m_fake.click(*question, ui::c_idOk);
  m_fake.runPending();
  EXPECT_TRUE(dlg().cycle().isWorking());
}

TEST_F(RestWindowsTest, CancelEscapeAndCloseEndTheQuestionAndANewOneDrawsNewFactors) {
  startRest(false);
  uintc seed = 1000;
  for (const auto& dismiss : std::vector<std::function<void(CAskDlg&)>>{
           [this](CAskDlg& q) { m_fake.click(q, ui::c_idCancel); },
           [this](CAskDlg& q) { m_fake.pressEscape(q); },
           [this](CAskDlg& q) { m_fake.pressClose(q); },
       }) {
    // A new seed for each round, 1001 to 1003. Getting a window at all also depends on the
    // previous one having really gone, as an open question blocks a second.
    CAskDlg* question = openQuestion(++seed);
    ASSERT_NE(question, nullptr);
    std::srand(seed);
    EXPECT_EQ(question->firstFactor(), std::rand() % 100);
    dismiss(*question);
    // Lets any posted work finish, so an end of the rest triggered by cancelling would show in the
    // last check.
    m_fake.runPending();
    EXPECT_EQ(lock().questionWindow(), nullptr);
    EXPECT_EQ(m_fake.windowCount(resources::c_idQuestionWindow), 0);
  }
  EXPECT_FALSE(dlg().cycle().isWorking()) << "cancelling ends nothing";
}

TEST_F(RestWindowsTest, ATerminationRequestDuringARestPutsTheDesktopBack) {
  startRest(true);
  // Six ticks into a home rest the display is off and the panels are hidden, so both have
  // something to be restored from.
  tick(6);
  theApp().onTerminationRequest();
  m_fake.runPending();
  EXPECT_TRUE(m_fake.quitCalled());
  EXPECT_EQ(m_fake.windowCount(resources::c_idLockScreen), 0);
  EXPECT_FALSE(m_desktop.panelsHidden());
  EXPECT_TRUE(m_desktop.displayOn());
  // The desktop must be back before the app quits, because nothing of the app runs afterwards to
  // restore it.
  EXPECT_TRUE(before("desktop", "showPanels", "app", "quit(0)")) << m_fake.dump();
}

}  // namespace
