// The settings dialog and the about box opened from the tray menu, against
// the recording fake back end: what the dialog shows, what each entry does
// on OK, the file written, the cycle told, and the cycle going on meanwhile.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "resources/settings_about_resources.h"
#include "support/environment.h"

namespace {

using namespace apptest;
using ui::fake::FakeWindow;

// The fake back end files its recorded calls under a text key per window. These two keys select
// the settings dialog and the about box in ops(), has() and count().
const std::string c_settings = "135";
const std::string c_about = "100";
// The recorded call is compared as one whole string, so a change to the wording, the empty title
// or the number after it makes the entry tests fail.
const std::string c_notNumber = "messageBox(\"Please enter a positive integer.\",\"\",0x30)=1";

// The maximum is in minutes, as the user types it, not in seconds: the rows below pass 1000000 for
// work and 100000 for rest.
std::string rangeMessage(uintc maximum) {
  return "messageBox(\"Please enter an integer between 1 and " + std::to_string(maximum) + ".\",\"\",0x30)=1";
}

// Both lengths are in seconds and the line ends are CRLF, because the result is compared with the
// file byte for byte. No sound paths appear: these tests leave the sounds at their defaults, and a
// save writes a path only when it differs.
std::string settingsBytes(uintc workTime, uintc relaxTime, bool homeMode, bool relaxAtFullScreen) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n <workTime>" + std::to_string(workTime) +
         "</workTime>\r\n <relaxTime>" + std::to_string(relaxTime) + "</relaxTime>\r\n <homeMode>" +
         (homeMode ? "1" : "0") + "</homeMode>\r\n <relaxAtFullScreen>" + (relaxAtFullScreen ? "1" : "0") +
         "</relaxAtFullScreen>\r\n</profile>\r\n";
}

// The dialog is modal, so a test cannot act on it after opening it. It hands over a script
// instead, which runs while the dialog is open and also has to close it; the checks after
// openSettings() then see what the closed dialog left behind.
class SettingsDialogTest : public MainWindowTest {
 protected:
  // "设置" from the tray menu; script plays the user while the dialog is open.
  void openSettings(std::function<void(FakeWindow&)> script) {
    // The script must be registered before the menu choice, because that choice runs the dialog to
    // its end before it returns. For the same reason a script may capture the test's locals by
    // reference.
    m_fake.onModal(resources::c_idSettingsDialog, std::move(script));
    chooseFromTrayMenu(resources::c_idSettings);
  }

  // The message boxes the settings dialog showed, in order.
  std::vector<std::string> messageBoxes() const {
    // Only boxes recorded for the settings dialog itself are collected; one shown by the main
    // window does not appear here.
    std::vector<std::string> boxes;
    for (const std::string& op : m_fake.ops(c_settings)) {
      if (op.rfind("messageBox", 0) == 0) boxes.push_back(op);
    }
    return boxes;
  }
};

// Seconds are cut to whole minutes for display and multiplied by 60 again on OK. So 90 s is shown
// as 1 and stored as 60 s even though nobody edited the field, while 480 s passes through 8
// unchanged.
TEST_F(SettingsDialogTest, ShowsTheRecordInMinutesAndWritesBackWholeMinutes) {
  start({90, 480, true});
  std::map<int, std::string> texts;
  std::map<int, bool> checked;
  openSettings([&](FakeWindow& window) {
    EXPECT_TRUE(window.state().modal);
    EXPECT_EQ(window.state().title, "QRT定时休息设置");
    // Texts and check marks are copied out here because the window no longer exists once
    // openSettings() returns.
    texts = window.state().texts;
    checked = window.state().checked;
    window.click(ui::c_idOk);
  });
  EXPECT_EQ(texts[resources::c_idWorkMinutes], "1") << "90 seconds are shown as one minute";
  EXPECT_EQ(texts[resources::c_idRestMinutes], "8");
  EXPECT_TRUE(checked[resources::c_idHome]);
  EXPECT_FALSE(checked[resources::c_idCompany]);
  EXPECT_FALSE(checked[resources::c_idRelaxAtFullScreen]);
  EXPECT_TRUE(m_fake.has("102", "create") && m_fake.has(c_settings, "create(owner=102)")) << m_fake.dump();
  EXPECT_EQ(m_fake.windowCount(resources::c_idSettingsDialog), 0) << "gone when the command returns";
  EXPECT_EQ(readBytes(settingsFile()), settingsBytes(60, 480, true, false));
  // OK has to reach two places, the application's record and the running cycle, so both are
  // checked.
  EXPECT_EQ(theApp().m_workTime.size(), 60u);
  EXPECT_EQ(dlg().cycle().workLength().size(), 60u);
}

struct EntryRow {
  std::string name;
  std::string work;
  std::string rest;
  std::vector<std::string> boxes;  // what the first press of OK reports
  int focus;                       // the field that then has the focus, 0 for none
  // Both stored lengths are in seconds. Rows that expect a message box leave them at 0, and the
  // test returns before it would read them.
  uintc workTime;                  // stored after OK, when it was accepted
  uintc relaxTime;
};

class SettingsEntry : public SettingsDialogTest, public ::testing::WithParamInterface<EntryRow> {};

// Each entry is typed and confirmed; when it fails, the dialog stays open
// with nothing applied, and the user then cancels it.
TEST_P(SettingsEntry, IsAcceptedOrReportedOnce) {
  const EntryRow& row = GetParam();
  start({120, 600, false});
  const std::string before = readBytes(settingsFile());
  int focus = 0;
  bool stayedOpen = false;
  openSettings([&](FakeWindow& window) {
    window.type(resources::c_idWorkMinutes, wide(row.work));
    window.type(resources::c_idRestMinutes, wide(row.rest));
    window.click(ui::c_idOk);
    // Focus and visibility are read straight after OK, before Cancel can change them. An accepted
    // entry has already hidden the dialog, so Cancel is pressed only when OK was refused and the
    // dialog still needs closing.
    focus = window.state().focusItem;
    stayedOpen = window.state().visible;
    if (stayedOpen) window.click(ui::c_idCancel);
  });
  // Comparing the whole list also catches a message shown twice or a second one for the other
  // field.
  EXPECT_EQ(messageBoxes(), row.boxes) << m_fake.dump();
  EXPECT_EQ(stayedOpen, !row.boxes.empty());
  if (!row.boxes.empty()) {
    EXPECT_EQ(focus, row.focus);
    EXPECT_EQ(theApp().m_workTime.size(), 120u) << "nothing applied";
    EXPECT_EQ(theApp().m_relaxTime.size(), 600u);
    EXPECT_EQ(dlg().cycle().workLength().size(), 120u);
    EXPECT_EQ(readBytes(settingsFile()), before) << "nothing saved";
    return;
  }
  EXPECT_EQ(theApp().m_workTime.size(), row.workTime);
  EXPECT_EQ(theApp().m_relaxTime.size(), row.relaxTime);
  EXPECT_EQ(dlg().cycle().workLength().size(), row.workTime);
  EXPECT_EQ(dlg().cycle().restLength().size(), row.relaxTime);
  EXPECT_EQ(readBytes(settingsFile()), settingsBytes(row.workTime, row.relaxTime, false, false));
}

// Seventy digits fit no built-in integer type. The entry must still count as a number that is out
// of range, not as text that is no number.
const std::string c_seventyOnes(70, '1');

// Accepted rows give the stored seconds: "45 min" is read as 45 and becomes 45 * 60 = 2700.
// Leading blanks, a plus sign and text after the digits are allowed, but at least one digit must
// come first, so "x1" is no number. In the last row both fields are wrong; work is checked first,
// so the zero rest is not reported.
INSTANTIATE_TEST_SUITE_P(
    Entries, SettingsEntry,
    ::testing::Values(
        EntryRow{"TextAfterTheNumber", "45 min", "5", {}, 0, 2700, 300},
        EntryRow{"LeadingBlank", " 7", "\t8", {}, 0, 420, 480},
        EntryRow{"PlusSign", "+3", "+1", {}, 0, 180, 60},
        EntryRow{"LargestOfEach", "1000000", "100000", {}, 0, 60000000, 6000000},
        EntryRow{"Empty", "", "5", {c_notNumber}, resources::c_idWorkMinutes, 0, 0},
        EntryRow{"Letters", "abc", "5", {c_notNumber}, resources::c_idWorkMinutes, 0, 0},
        EntryRow{"SignWithoutDigits", "-", "5", {c_notNumber}, resources::c_idWorkMinutes, 0, 0},
        EntryRow{"Zero", "0", "5", {rangeMessage(1000000)}, resources::c_idWorkMinutes, 0, 0},
        EntryRow{"NegativeWrapsToHuge", "-1", "5", {rangeMessage(1000000)}, resources::c_idWorkMinutes, 0, 0},
        EntryRow{"OneTooMany", "1000001", "5", {rangeMessage(1000000)}, resources::c_idWorkMinutes, 0, 0},
        EntryRow{
            "SeventyDigits", c_seventyOnes, "5", {rangeMessage(1000000)}, resources::c_idWorkMinutes, 0, 0},
        // 2^32 + 1 would wrap to 1 minute; beyond 32 bits is out of range instead.
        EntryRow{"BeyondThirtyTwoBits",
                 "4294967297",
                 "5",
                 {rangeMessage(1000000)},
                 resources::c_idWorkMinutes,
                 0,
                 0},
        EntryRow{"RestZero", "5", "0", {rangeMessage(100000)}, resources::c_idRestMinutes, 0, 0},
        EntryRow{"RestOneTooMany", "5", "100001", {rangeMessage(100000)}, resources::c_idRestMinutes, 0, 0},
        EntryRow{"RestLetters", "5", "x1", {c_notNumber}, resources::c_idRestMinutes, 0, 0},
        EntryRow{
            "OnlyTheFirstFailureIsReported", "abc", "0", {c_notNumber}, resources::c_idWorkMinutes, 0, 0}),
    apptest::RowName());

TEST_F(SettingsDialogTest, ModeAndFullScreenChoicesAreStored) {
  // The cases share one running application, so each dialog opens with the choices the case before
  // it stored.
  const struct {
    int radio;  // 0: leave both radio buttons clear
    bool fullScreen;
    bool homeMode;
  } cases[] = {{resources::c_idHome, true, true}, {resources::c_idCompany, false, false}, {0, true, false}};
  start({120, 600, true});
  for (const auto& c : cases) {
    openSettings([&](FakeWindow& window) {
      if (c.radio != 0) {
        window.check(c.radio);
      } else {
        // The buttons are cleared directly to reach the state in which neither is selected; OK
        // then stores home mode as off.
        window.setChecked(resources::c_idHome, false);
        window.setChecked(resources::c_idCompany, false);
      }
      // check() on the check box switches it over, so it is called only when the present state is
      // the wrong one. In the second case the box is still ticked from the first, and the call
      // clears it.
      if (window.isChecked(resources::c_idRelaxAtFullScreen) != c.fullScreen)
        window.check(resources::c_idRelaxAtFullScreen);
      window.pressEnter();
    });
    EXPECT_EQ(theApp().m_homeMode, c.homeMode) << c.radio;
    EXPECT_EQ(theApp().m_relaxAtFullScreen, c.fullScreen) << c.radio;
    EXPECT_EQ(readBytes(settingsFile()), settingsBytes(120, 600, c.homeMode, c.fullScreen)) << c.radio;
  }
}

TEST_F(SettingsDialogTest, TheReminderClosesEvenWhenTheDialogIsCancelled) {
  start({120, 600, false});
  // After 105 of the 120 seconds of work 15 are left and the reminder is up. Without it the rest
  // of the test would prove nothing, hence the ASSERT.
  tick(105);
  ASSERT_NE(dlg().reminder(), nullptr);
  bool reminderGoneBeforeTheDialog = false;
  openSettings([&](FakeWindow& window) {
    // This has to be read inside the script: it shows that the reminder goes when the dialog
    // opens, not when it closes.
    reminderGoneBeforeTheDialog = dlg().reminder() == nullptr;
    // A changed field gives Cancel something to discard; accepted, it would make the work time 420
    // s.
    window.type(resources::c_idWorkMinutes, u"7");
    window.pressEscape();
  });
  EXPECT_TRUE(reminderGoneBeforeTheDialog);
  EXPECT_FALSE(dlg().cycle().isReminderShown());
  EXPECT_EQ(theApp().m_workTime.size(), 120u) << "Cancel changes nothing";
  EXPECT_EQ(dlg().cycle().workLength().size(), 120u);
}

TEST_F(SettingsDialogTest, TheCycleGoesOnWhileTheDialogIsOpenAndARestBeginsAboveIt) {
  start({20, 10, false});
  tick(5);
  openSettings([&](FakeWindow& window) {
    // Both fields need typing: 20 s and 10 s come to 0 whole minutes, which OK refuses.
    window.type(resources::c_idWorkMinutes, u"1");
    window.type(resources::c_idRestMinutes, u"1");
    // 5 + 15 ticks reach the 20 s work length, so the rest starts with the dialog still open.
    tick(15);  // the work period ends while the dialog is open
    EXPECT_FALSE(dlg().cycle().isWorking());
    EXPECT_NE(dlg().lockScreen(), nullptr) << "the rest does not wait for the dialog";
    window.click(ui::c_idOk);
  });
  EXPECT_EQ(dlg().cycle().restLength().size(), 60u) << "the rest under way takes the new length";
  // The rest started with a length of 10 s. That it still runs after 59 more ticks and ends with
  // the 60th shows that the new length applies to the rest already under way.
  tick(59);
  EXPECT_FALSE(dlg().cycle().isWorking());
  tick(1);
  EXPECT_TRUE(dlg().cycle().isWorking());
}

TEST_F(SettingsDialogTest, AShorterWorkTimeThanWorkedStartsTheRestAtTheNextTick) {
  start({600, 10, false});
  tick(90);
  openSettings([](FakeWindow& window) {
    window.type(resources::c_idWorkMinutes, u"1");
    window.type(resources::c_idRestMinutes, u"1");
    window.click(ui::c_idOk);
  });
  // The 90 s worked already exceed the new 60 s. Applying the settings neither cuts the elapsed
  // time nor switches the phase; the next tick compares the two and starts the rest.
  EXPECT_EQ(dlg().cycle().workElapsed().size(), 90u) << "the work done so far stays";
  tick();
  EXPECT_FALSE(dlg().cycle().isWorking());
}

TEST_F(SettingsDialogTest, AFileThatCannotBeWrittenIsReportedOnceAndTheValuesStillCount) {
  // A folder name that looks like the message's own placeholders is shown as it is.
  m_config = m_root / "配置 %2 %1";
  // Folder and variables must be in place before start(), since the profile folder is chosen when
  // the settings are loaded.
  fs::create_directories(m_config);
  kpl::test::setVariable("XDG_CONFIG_HOME", m_config.u8string().c_str());
  kpl::test::setVariable("APPDATA", m_config.u8string().c_str());
  start({120, 600, false});
  // The settings file's place is taken by a folder: the save must fail, whoever runs the test.
  fs::remove(settingsFile());
  fs::create_directory(settingsFile());
  openSettings([](FakeWindow& window) {
    window.type(resources::c_idWorkMinutes, u"3");
    window.click(ui::c_idOk);
  });
  // The box is looked up under the main window's key, not the dialog's. The path must appear
  // literally, with its %2 and %1 left unreplaced.
  const std::string expected = "messageBox(\"设置未能保存到文件 " + settingsFile().u8string() +
                               "：\\nIs a directory\\n\\n新的设置在本次运行中仍然有效。\",\"\",0x10)=1";
  EXPECT_EQ(m_fake.count(c_window, expected), 1) << m_fake.dump();
  int boxes = 0;
  // Boxes of all windows are counted, each match adding 1, so a second report from anywhere would
  // show.
  for (const ui::fake::Record& record : m_fake.records()) boxes += record.op.rfind("messageBox", 0) == 0;
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(fs::is_directory(settingsFile())) << "the old one stays as it was";
  // 3 minutes are 180 s, in force although the save failed.
  EXPECT_EQ(theApp().m_workTime.size(), 180u);
  EXPECT_EQ(dlg().cycle().workLength().size(), 180u);
}

TEST_F(SettingsDialogTest, SecondChoiceOfTheMenuBringsTheOpenDialogForward) {
  start();
  int settingsRuns = 0;
  openSettings([&](FakeWindow& window) {
    ++settingsRuns;
    // This drops the record of the open dialog's own creation, so that the create count below
    // covers only the two menu choices.
    m_fake.clearRecords();
    chooseFromTrayMenu(resources::c_idSettings);
    chooseFromTrayMenu(resources::c_idAbout);
    // Choosing the about box also brings the settings dialog forward, so no second modal window
    // opens: two choices, two foreground calls and no create.
    EXPECT_EQ(m_fake.count(c_settings, "foreground"), 2) << m_fake.dump();
    EXPECT_EQ(m_fake.count(c_settings, "create(owner=102)") + m_fake.count(c_about, "create(owner=102)"), 0);
    window.pressEscape();
  });
  // A second settings dialog would have run the same script again and raised this count.
  EXPECT_EQ(settingsRuns, 1);
}

// A row pairs one way of opening the box with one way of closing it, so the test body is the same
// for all.
struct AboutRow {
  std::string name;
  std::function<void(CkplToolDlg&, ui::fake::FakeBackend&)> open;
  std::function<void(FakeWindow&)> close;
};

class AboutBox : public SettingsDialogTest, public ::testing::WithParamInterface<AboutRow> {};

TEST_P(AboutBox, OpensModalAndClosesChangingNothing) {
  start();
  const std::string before = readBytes(settingsFile());
  std::string title;
  // Registered before the box is opened, as the script has to be there when the modal window
  // starts.
  m_fake.onModal(resources::c_idAboutBox, [&](FakeWindow& window) {
    title = window.state().title;
    GetParam().close(window);
  });
  GetParam().open(dlg(), m_fake);
  // Work still queued by the opening is finished here, before the results are read.
  m_fake.runPending();
  EXPECT_EQ(title, "关于QRT定时休息工具") << m_fake.dump();
  // The rows close the box in different ways, so either result is accepted; it only has to have
  // ended.
  EXPECT_TRUE(m_fake.has(c_about, "endModal(1)") || m_fake.has(c_about, "endModal(2)")) << m_fake.dump();
  EXPECT_EQ(m_fake.windowCount(resources::c_idAboutBox), 0);
  EXPECT_EQ(readBytes(settingsFile()), before);
  EXPECT_EQ(dlg().cycle().workLength().size(), 120u);
}

// The menu choice is queued before the tray click, so that the answer is waiting when the click
// brings up the menu.
const auto c_fromTrayMenu = [](CkplToolDlg&, ui::fake::FakeBackend& fake) {
  fake.queueMenuChoice(resources::c_idAbout);
  fake.trayEvent(c_icon, ui::TrayEvent::RightButtonDown);
};
const auto c_fromSystemMenu = [](CkplToolDlg& main, ui::fake::FakeBackend& fake) {
  fake.chooseSystemCommand(main, CkplToolDlg::c_sysAbout);
};

INSTANTIATE_TEST_SUITE_P(
    About, AboutBox,
    ::testing::Values(AboutRow{"TrayMenuThenOk", c_fromTrayMenu, [](FakeWindow& w) { w.click(ui::c_idOk); }},
                      AboutRow{"TrayMenuThenEnter", c_fromTrayMenu, [](FakeWindow& w) { w.pressEnter(); }},
                      AboutRow{"SystemMenuThenEscape", c_fromSystemMenu,
                               [](FakeWindow& w) { w.pressEscape(); }}),
    apptest::RowName());

}  // namespace
