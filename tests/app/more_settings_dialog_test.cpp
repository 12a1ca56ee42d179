// The second settings window ("更多设置") opened from the tray menu, and the
// English interface, against the recording fake back end: what the window
// shows, what OK stores, and the texts of a run in English.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "resources/more_settings_resources.h"
#include "resources/settings_about_resources.h"
#include "resources/text_catalogue.h"
#include "support/environment.h"

namespace {

using namespace apptest;
using ui::fake::FakeWindow;

// The name under which the fake back end records the operations of the "更多设置" window.
const std::string c_moreSettings = "141";
// The file that start() writes, up to its end tag.
const std::string c_classic =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n <workTime>120</workTime>\r\n"
    " <relaxTime>10</relaxTime>\r\n <homeMode>0</homeMode>\r\n";
// Kept apart from the keys so that a test can put further ones between them and the end tag.
const std::string c_end = "</profile>\r\n";
// After a save of the classic settings dialog's values.
const std::string c_saved = c_classic + " <relaxAtFullScreen>0</relaxAtFullScreen>\r\n";

class MoreSettingsTest : public MainWindowTest {
 protected:
  // "更多设置" from the tray menu; script plays the user while the window is open.
  void openMoreSettings(std::function<void(FakeWindow&)> script) {
    // The script is registered before the menu choice because the window is modal: the choice
    // returns after the window has closed. Scripts therefore have to end with a click or Escape,
    // and the values they collect can be read right after this call.
    m_fake.onModal(resources::c_idMoreSettingsDialog, std::move(script));
    chooseFromTrayMenu(resources::c_idMoreSettings);
  }
};

// The two choices made in the window and the lines they must add to the settings file.
struct ChoiceRow {
  std::string name;
  bool naturalBreaks;
  bool english;
  std::string keys;  // what OK stores after the classic keys
};

class MoreSettingsChoice : public MoreSettingsTest, public ::testing::WithParamInterface<ChoiceRow> {};

// Unset opt-ins show as off and Chinese; OK stores both, as chosen, and the
// language waits for the next start.
TEST_P(MoreSettingsChoice, IsStoredOnOk) {
  const ChoiceRow& row = GetParam();
  start();
  std::string title;
  std::string note;
  // Both flags start with the opposite of what is expected, so the test fails if the script never
  // runs.
  bool naturalBreaksShown = true;
  bool chineseShown = false;
  openMoreSettings([&](FakeWindow& window) {
    EXPECT_TRUE(window.state().modal);
    title = window.state().title;
    naturalBreaksShown = window.isChecked(resources::c_idNaturalBreaks);
    chineseShown = window.isChecked(resources::c_idChinese) && !window.isChecked(resources::c_idEnglish);
    // Boxes are touched just where the row asks for a change. In the other rows OK stores what the
    // window showed when it opened.
    if (row.naturalBreaks) window.check(resources::c_idNaturalBreaks);
    if (row.english) window.check(resources::c_idEnglish);
    window.click(ui::c_idOk);
  });
  EXPECT_EQ(title, "更多设置");
  EXPECT_FALSE(naturalBreaksShown);
  EXPECT_TRUE(chineseShown);
  EXPECT_TRUE(m_fake.has(c_moreSettings, "create(owner=102)")) << m_fake.dump();
  EXPECT_EQ(m_fake.windowCount(resources::c_idMoreSettingsDialog), 0);
  // The comparison covers the whole file, so it also fixes the order of the keys and shows that
  // the classic values survive a save from this window.
  EXPECT_EQ(readBytes(settingsFile()), c_saved + row.keys + c_end);
  EXPECT_EQ(theApp().m_naturalBreaks, row.naturalBreaks);
  // Natural breaks reach the cycle's settings at once, unlike the language, whose texts stay
  // Chinese until the program starts again.
  EXPECT_EQ(theApp().cycleSettings().naturalBreaks, row.naturalBreaks);
  EXPECT_EQ(utf8(theApp().m_language), row.english ? "en" : "zh");
  EXPECT_EQ(resources::language(), resources::Language::c_chinese) << "at the next start";
  EXPECT_EQ(utf8(kpl::String(resources::trayMenu().items.at(0).text)), "设置");
}

// The first row changes nothing and still gets both keys written, although the file from start()
// had neither.
INSTANTIATE_TEST_SUITE_P(
    Choices, MoreSettingsChoice,
    ::testing::Values(ChoiceRow{"AsTheyStand", false, false,
                                " <naturalBreaks>0</naturalBreaks>\r\n <language>zh</language>\r\n"},
                      ChoiceRow{"NaturalBreaks", true, false,
                                " <naturalBreaks>1</naturalBreaks>\r\n <language>zh</language>\r\n"},
                      ChoiceRow{"English", false, true,
                                " <naturalBreaks>0</naturalBreaks>\r\n <language>en</language>\r\n"},
                      ChoiceRow{"Both", true, true,
                                " <naturalBreaks>1</naturalBreaks>\r\n <language>en</language>\r\n"}),
    apptest::RowName());

TEST_F(MoreSettingsTest, ShowsTheStoredChoicesAndCancelKeepsThem) {
  fs::create_directories(settingsFile().parent_path());
  const std::string file =
      c_classic + " <naturalBreaks>1</naturalBreaks>\r\n <language>en</language>\r\n" + c_end;
  start();
  // start() writes a file of its own, so this one has to replace it afterwards and be loaded
  // explicitly. Written earlier, it would be lost.
  writeBytes(settingsFile(), file);
  theApp().LoadSettings(theApp().moduleDirectory());
  bool naturalBreaksShown = false;
  bool englishShown = false;
  openMoreSettings([&](FakeWindow& window) {
    naturalBreaksShown = window.isChecked(resources::c_idNaturalBreaks);
    englishShown = window.isChecked(resources::c_idEnglish);
    window.check(resources::c_idNaturalBreaks);
    window.check(resources::c_idChinese);
    window.pressEscape();
  });
  EXPECT_TRUE(naturalBreaksShown);
  EXPECT_TRUE(englishShown);
  EXPECT_TRUE(theApp().m_naturalBreaks) << "Cancel changes nothing";
  EXPECT_EQ(utf8(theApp().m_language), "en");
  // A save would have added the relaxAtFullScreen line, as in c_saved, so identical bytes show
  // that none took place.
  EXPECT_EQ(readBytes(settingsFile()), file);
}

TEST_F(MoreSettingsTest, AFileThatCannotBeWrittenIsReportedOnceAndTheChoiceStillCounts) {
  start();
  // A directory under the file's name makes the write fail, which gives the "Is a directory" text
  // expected below. The file is removed first because the two cannot share a name.
  fs::remove(settingsFile());
  fs::create_directory(settingsFile());
  openMoreSettings([](FakeWindow& window) {
    window.check(resources::c_idNaturalBreaks);
    window.click(ui::c_idOk);
  });
  const std::string expected = "messageBox(\"设置未能保存到文件 " + settingsFile().u8string() +
                               "：\\nIs a directory\\n\\n新的设置在本次运行中仍然有效。\",\"\",0x10)=1";
  EXPECT_EQ(m_fake.count(c_window, expected), 1) << m_fake.dump();
  // The failed save does not undo the choice in memory, which is what the message tells the user.
  EXPECT_TRUE(theApp().cycleSettings().naturalBreaks);
}

// Opens each of the two windows in turn and, while it is up, chooses both menu items. Each choice
// must bring the open window to the front instead of creating another, even when it asks for the
// other window.
TEST_F(MoreSettingsTest, OnlyOneSettingsWindowIsOpenAtATime) {
  start();
  const struct {
    int open;
    int templateId;
    std::string name;
  } windows[] = {{resources::c_idMoreSettings, resources::c_idMoreSettingsDialog, c_moreSettings},
                 {resources::c_idSettings, resources::c_idSettingsDialog, "135"}};
  for (const auto& first : windows) {
    int runs = 0;
    m_fake.onModal(first.templateId, [&](FakeWindow& window) {
      ++runs;
      // Forgets the creation of the window that is now open, so the create counts below cover just
      // the two menu choices.
      m_fake.clearRecords();
      chooseFromTrayMenu(resources::c_idMoreSettings);
      chooseFromTrayMenu(resources::c_idSettings);
      EXPECT_EQ(m_fake.count(first.name, "foreground"), 2) << m_fake.dump();
      EXPECT_EQ(m_fake.count(c_moreSettings, "create(owner=102)") + m_fake.count("135", "create(owner=102)"),
                0);
      window.pressEscape();
    });
    chooseFromTrayMenu(first.open);
    // Shows that the script ran at all, and that the choices made inside it did not start it
    // again.
    EXPECT_EQ(runs, 1) << first.name;
  }
}

// Adds nothing to its base; it groups the tests in which English is in play.
class EnglishRun : public MoreSettingsTest {};

TEST_F(EnglishRun, ShowsEveryTextOfTheMainWindowInEnglish) {
  // Set before start(), because the language is chosen at start-up.
  theApp().m_languageThisRun = u"en";
  start({75, 20, false});
  EXPECT_EQ(window().title, "QRT Break Timer");
  EXPECT_EQ(window().texts.at(resources::c_idStartupElapsed), "1 hour");
  // 75 seconds are 1 minute 15. English uses the singular for one and a space between the parts,
  // where the Chinese run has "1 hours" and a comma.
  EXPECT_EQ(window().texts.at(resources::c_idWorkRemaining), "1 minute 15 seconds");
  const std::vector<std::pair<uintc, std::string>> systemMenu = {{0, ""}, {0x10, "&About kplTool..."}};
  EXPECT_EQ(window().systemMenu, systemMenu);
  EXPECT_EQ(tray().tooltip, "Click here to hide or show the taskbar");
  ASSERT_NE(tray().menu, nullptr);
  std::vector<std::string> items;
  for (const ui::MenuItemTemplate& item : tray().menu->items) items.push_back(utf8(kpl::String(item.text)));
  EXPECT_EQ(items, (std::vector<std::string>{"Settings", "Exit", "Delay 5 minutes", "Delay one work period",
                                             "About", "Statistics", "More settings"}));
  // 75 - 15 leaves 60 seconds, the point at which the one-minute balloon appears, so the tooltip
  // and the balloon can both be checked after the same tick.
  tick(15);
  EXPECT_EQ(tray().tooltip, "Worked: 15 seconds\nBreak in: 1 minute");
  EXPECT_EQ(m_fake.count(c_tray, "balloon(\"Reminder\",\"1 minute...\",10000)"), 1) << m_fake.dump();
}

TEST_F(EnglishRun, TheLanguageOfOneRunIsNotStored) {
  theApp().m_languageThisRun = u"en";
  start();
  std::string title;
  m_fake.onModal(resources::c_idSettingsDialog, [&](FakeWindow& window) {
    title = window.state().title;
    // One minute is stored as 60 seconds in relaxTime. A real change shows that the file was
    // saved, while the missing language key shows that English was not stored with it.
    window.type(resources::c_idRestMinutes, u"1");
    window.click(ui::c_idOk);
  });
  chooseFromTrayMenu(resources::c_idSettings);
  EXPECT_EQ(title, "QRT Break Timer Settings");
  EXPECT_EQ(readBytes(settingsFile()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n <workTime>120</workTime>\r\n"
            " <relaxTime>60</relaxTime>\r\n <homeMode>0</homeMode>\r\n "
            "<relaxAtFullScreen>0</relaxAtFullScreen>\r\n" +
                c_end);
  // The interface is English here, but the file names no language, so the window must show Chinese
  // as selected.
  bool chineseShown = false;
  openMoreSettings([&](FakeWindow& window) {
    chineseShown = window.isChecked(resources::c_idChinese);
    window.pressEscape();
  });
  EXPECT_TRUE(chineseShown) << "the window shows the stored choice";
}

TEST_F(EnglishRun, TheStoredLanguageAppliesAtTheStartAndLangOverridesIt) {
  // A language given for this run overrides the stored one, and an empty one leaves the stored one
  // in force. The last row stores a language without texts of its own, which falls back to
  // Chinese.
  const struct {
    const char16_t* stored;
    const char16_t* thisRun;
    const char* title;
  } cases[] = {{u"en", u"", "QRT Break Timer"},
               {u"en", u"zh", "QRT定时休息工具"},
               {u"zh", u"en", "QRT Break Timer"},
               {u"fr", u"", "QRT定时休息工具"}};
  for (const auto& c : cases) {
    fs::create_directories(settingsFile().parent_path());
    writeBytes(settingsFile(),
               c_classic + " <language>" + utf8(kpl::String(c.stored)) + "</language>\r\n" + c_end);
    theApp().m_languageThisRun = c.thisRun;
    useInlineSoundQueue();
    // Uses InitInstance() on the file just written, since start() would replace it with one that
    // has no language key.
    ASSERT_TRUE(theApp().InitInstance());
    EXPECT_EQ(window().title, c.title) << utf8(kpl::String(c.stored)) << " " << utf8(kpl::String(c.thisRun));
    // The language is read at start-up, so each case needs a complete run of its own, shut down
    // before the next one begins.
    theApp().ExitInstance();
    theApp().clear();
  }
}

}  // namespace
