// GNOME's keyboard grab settings: the rules as mutter reads them, and the
// question asked once at the start, with its answer kept in the profile folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "fake_grab_settings.h"
#include "grab_consent.h"
#include "main_window_fixture.h"
#include "resources/grab_consent_resources.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using apptest::MainWindowTest;
using apptest::RowName;
using ui::XWaylandGrabKeys;
using ui::fake::FakeGrabSettings;
using ui::fake::FakeWindow;

// One case for matchesPattern. The name becomes part of the gtest case name, so it must be unique
// in the suite and use only characters gtest accepts there.
struct PatternRow {
  std::string name;
  std::string pattern;
  std::string text;
  bool matches;
};

class RulePattern : public testing::TestWithParam<PatternRow> {};

TEST_P(RulePattern, MatchesAsMutterDoes) {
  EXPECT_EQ(matchesPattern(GetParam().pattern, GetParam().text), GetParam().matches);
}

// A pattern must cover the whole text: "quill" alone fails on "quillrest". In StarBacktracks the
// first "est" ends at the ninth character and leaves another "est" over, so a matcher that settles
// for the first fit fails; the star has to take "quillrest" and leave the last three characters to
// the pattern.
INSTANTIATE_TEST_SUITE_P(Patterns, RulePattern,
                         testing::Values(PatternRow{"Exact", "quillrest", "quillrest", true},
                                         PatternRow{"CaseCounts", "quillrest", "Quillrest", false},
                                         PatternRow{"Prefix", "quill", "quillrest", false},
                                         PatternRow{"StarAll", "*", "quillrest", true},
                                         PatternRow{"StarEnd", "quill*", "quillrest", true},
                                         PatternRow{"StarMiddle", "q*r*t", "quillrest", true},
                                         PatternRow{"StarNeedsRest", "q*x", "quillrest", false},
                                         PatternRow{"StarBacktracks", "*est", "quillrestest", true},
                                         PatternRow{"Question", "quil?rest", "quillrest", true},
                                         PatternRow{"QuestionNeedsOne", "quillrest?", "quillrest", false},
                                         PatternRow{"EmptyPattern", "", "quillrest", false}),
                         RowName());

// The keys are written as the switch that allows grabs, then the rule list; letsGrab is the answer
// expected for the name "quillrest".
struct KeysRow {
  std::string name;
  XWaylandGrabKeys keys;
  bool letsGrab;
};

class GrabKeys : public testing::TestWithParam<KeysRow> {};

TEST_P(GrabKeys, LetTheProgramGrabOnlyWhenAllowedAndNamedAndNotDenied) {
  EXPECT_EQ(keysLetGrab(GetParam().keys, "quillrest"), GetParam().letsGrab);
}

// A leading "!" turns a rule into a denial. A denial that matches wins wherever it stands: after
// the allowing "*" in DeniedWins, before the allowing name in DeniedByPatternBeforeAllowed. In
// OthersDenied the denial does not match "quillrest", so the plain name still counts.
INSTANTIATE_TEST_SUITE_P(
    Keys, GrabKeys,
    testing::Values(KeysRow{"MutterDefaults", {false, {"gnome-boxes", "remote-viewer", "Xephyr"}}, false},
                    KeysRow{"NamedButSwitchOff", {false, {"quillrest"}}, false},
                    KeysRow{"SwitchOnNotNamed", {true, {"gnome-boxes"}}, false},
                    KeysRow{"ByName", {true, {"gnome-boxes", "quillrest"}}, true},
                    KeysRow{"OtherCase", {true, {"Quillrest"}}, false},
                    KeysRow{"ByPattern", {true, {"quill*"}}, true},
                    KeysRow{"DeniedWins", {true, {"*", "!quillrest"}}, false},
                    KeysRow{"DeniedByPatternBeforeAllowed", {true, {"!quill*", "quillrest"}}, false},
                    KeysRow{"OthersDenied", {true, {"!Xephyr", "quillrest"}}, true}),
    RowName());

// The result has the switch on in each case. A rule that is already listed keeps its place, so
// {"quillrest", "a"} stays in that order, while a denial of the same name is taken out and the
// rule goes to the end: {"!quillrest", "a"} becomes {"a", "quillrest"}.
TEST(GrabKeysWithRule, AllowGrabsAndAppendTheRuleKeepingEveryOtherRule) {
  EXPECT_EQ(keysWithRule({false, {"gnome-boxes", "!Xephyr"}}, "quillrest"),
            (XWaylandGrabKeys{true, {"gnome-boxes", "!Xephyr", "quillrest"}}));
  EXPECT_EQ(keysWithRule({false, {}}, "quillrest"), (XWaylandGrabKeys{true, {"quillrest"}}));
  EXPECT_EQ(keysWithRule({false, {"quillrest", "a"}}, "quillrest"),
            (XWaylandGrabKeys{true, {"quillrest", "a"}}))
      << "no second copy";
  EXPECT_EQ(keysWithRule({true, {"!quillrest", "a"}}, "quillrest"),
            (XWaylandGrabKeys{true, {"a", "quillrest"}}))
      << "the denial that would undo the answer goes";
}

// With the switch off and the program not named, these keys do not let it grab, so a first start
// from them has reason to ask.
const XWaylandGrabKeys c_mutterDefaults{false, {"gnome-boxes", "remote-viewer", "Xephyr"}};

// Runs the whole program against a fake GNOME desktop. A test scripts the user's answer, starts
// the program, then checks the log lines, the writes to the grab settings and the answer file. The
// fake's keys and the profile folder outlast restart(), so a second start meets what the first one
// left.
class GrabConsentTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    m_desktop.setGnomeWayland(true);
    grabs().keys = c_mutterDefaults;
  }

  FakeGrabSettings& grabs() { return m_desktop.grabSettings(); }

  // Starts the program and lets the event loop run once; returns the log lines about GNOME.
  std::vector<std::string> startAndRun() {
    // Created before start() so that lines logged during startup are caught, and local so that
    // each call returns the lines of its own run only.
    const kpl_test::LogCapture log;
    start();
    m_fake.runPending();
    return gnomeLines(log);
  }

  // Only ends the running program; the next startAndRun() starts it again. m_asked and the
  // recorded operations carry on, so later counts are totals over all starts of the test.
  void restart() {
    theApp().ExitInstance();
    theApp().clear();
  }

  // The question runs modal; `answer` plays the user on it.
  void answerWith(int button) {
    m_fake.onModal(resources::c_idGrabConsentDialog, [this, button](FakeWindow& window) {
      ++m_asked;
      // Copied before the click, so a write made ahead of the user's answer would show up here.
      m_keysWhileAsking = grabs().keys;
      m_title = window.state().title;
      window.click(button);
    });
  }

  int writes() const {
    int count = 0;
    // rfind with position 0 tests for a prefix. A refused write is recorded with the same
    // beginning, so it counts too.
    for (const std::string& op : m_fake.ops("desktop")) count += op.rfind("grabSettings.write", 0) == 0;
    return count;
  }

  static std::vector<std::string> gnomeLines(const kpl_test::LogCapture& log) {
    std::vector<std::string> lines;
    std::copy_if(log.lines().begin(), log.lines().end(), std::back_inserter(lines),
                 [](const std::string& line) { return line.find("GNOME") != std::string::npos; });
    return lines;
  }

  // The tests look only at whether this file exists, not at what is in it.
  fs::path answerFile() const { return m_config / "korrimand.Quillrest" / "xwayland-grabs.xml"; }

  int m_asked = 0;
  XWaylandGrabKeys m_keysWhileAsking;
  std::string m_title;
};

// The handler is installed although no question is expected: if one came up, m_asked would show
// it.
TEST_F(GrabConsentTest, OutsideGnomeWaylandNothingIsAskedOrSaid) {
  m_desktop.setGnomeWayland(false);
  answerWith(ui::c_idOk);
  EXPECT_TRUE(startAndRun().empty());
  EXPECT_EQ(m_asked, 0);
  EXPECT_EQ(writes(), 0);
  EXPECT_FALSE(fs::exists(answerFile()));
}

// The rule allows the program by pattern, not by its exact name, and that is enough. No answer was
// given, so no answer file may appear.
TEST_F(GrabConsentTest, KeysThatAlreadyLetTheProgramGrabNeedNoQuestion) {
  grabs().keys = {true, {"quill*"}};
  answerWith(ui::c_idOk);
  EXPECT_EQ(startAndRun(),
            std::vector<std::string>{"info: GNOME: rests hold the keyboard: yes (grab keys set)"});
  EXPECT_EQ(m_asked, 0);
  EXPECT_EQ(writes(), 0);
  EXPECT_FALSE(fs::exists(answerFile()));
}

TEST_F(GrabConsentTest, AgreeingWritesExactlyTheTwoKeysKeepingOthersRulesOnce) {
  answerWith(ui::c_idOk);
  EXPECT_EQ(startAndRun(),
            (std::vector<std::string>{"info: GNOME: rests hold the keyboard: not yet: asking the user",
                                      "info: GNOME: rests hold the keyboard: yes (grab keys set)"}));
  EXPECT_EQ(m_asked, 1);
  EXPECT_EQ(m_title, "QRT定时休息：GNOME 键盘设置");
  EXPECT_EQ(m_keysWhileAsking, c_mutterDefaults) << "nothing is written before the answer";
  // The leading 1 is the switch; the list is the earlier rules in their order with the program's
  // name appended.
  EXPECT_EQ(
      m_fake.count("desktop",
                   "grabSettings.write(1,[\"gnome-boxes\",\"remote-viewer\",\"Xephyr\",\"quillrest\"])"),
      1)
      << m_fake.dump();
  EXPECT_EQ(writes(), 1);
  EXPECT_EQ(dlg().grabConsent().state(), GrabConsent::State::Allowed);

  // The second start finds the keys already set, so it logs the final state alone, without the
  // line about asking.
  restart();
  EXPECT_EQ(startAndRun(),
            std::vector<std::string>{"info: GNOME: rests hold the keyboard: yes (grab keys set)"});
  EXPECT_EQ(m_asked, 1);
  EXPECT_EQ(writes(), 1);
}

TEST_F(GrabConsentTest, DecliningChangesNothingAndIsNeverAskedAgain) {
  answerWith(ui::c_idCancel);
  // Only the last line is compared, as the first start also logs that it is asking.
  EXPECT_EQ(startAndRun().back(), "info: GNOME: rests hold the keyboard: no: declined");
  EXPECT_EQ(m_asked, 1);
  EXPECT_EQ(writes(), 0);
  EXPECT_EQ(grabs().keys, c_mutterDefaults);
  EXPECT_TRUE(fs::exists(answerFile()));

  // Two more starts show that the kept refusal is not used up by being read once.
  for (int start = 0; start < 2; ++start) {
    restart();
    EXPECT_EQ(startAndRun(), std::vector<std::string>{"info: GNOME: rests hold the keyboard: no: declined"});
  }
  EXPECT_EQ(m_asked, 1);
  EXPECT_EQ(writes(), 0);
}

TEST_F(GrabConsentTest, KeysChangedBackAfterAYesAreNotAskedForAgain) {
  answerWith(ui::c_idOk);
  startAndRun();
  // The keys are now the same as before the first start, so only the remembered yes can explain
  // why the program neither asks nor writes again.
  grabs().keys = c_mutterDefaults;
  restart();
  EXPECT_EQ(startAndRun(),
            std::vector<std::string>{
                "info: GNOME: rests hold the keyboard: no: the grab keys were changed back after "
                "the user agreed"});
  EXPECT_EQ(m_asked, 1);
  EXPECT_EQ(writes(), 1);
}

// Three starts leave the question open in turn: the write is refused, then the program exits
// during the question, then the user can answer at last. m_asked grows by one each time because
// neither of the first two leaves an answer file.
TEST_F(GrabConsentTest, AnAnswerThatCannotBeCarriedOutOrEndedByExitIsAskedAgain) {
  grabs().writable = false;
  answerWith(ui::c_idOk);
  startAndRun();
  EXPECT_EQ(m_fake.count(
                "desktop",
                "grabSettings.write(1,[\"gnome-boxes\",\"remote-viewer\",\"Xephyr\",\"quillrest\"]) refused"),
            1)
      << m_fake.dump();
  EXPECT_FALSE(fs::exists(answerFile()));

  restart();
  // This handler clicks no button; it picks Exit from the tray menu while the question is still
  // open.
  m_fake.onModal(resources::c_idGrabConsentDialog, [this](FakeWindow&) {
    ++m_asked;
    chooseFromTrayMenu(resources::c_idExit);
  });
  startAndRun();
  EXPECT_EQ(m_asked, 2);
  EXPECT_FALSE(fs::exists(answerFile())) << "Exit is no answer";

  restart();
  grabs().writable = true;
  answerWith(ui::c_idCancel);
  startAndRun();
  EXPECT_EQ(m_asked, 3);
}

// Unreadable keys must not pass for an empty list: keysWithRule would turn that into "quillrest"
// alone, and writing it would drop the rules of other programs.
TEST_F(GrabConsentTest, UnreadableSettingsAreReportedAndNotAskedAbout) {
  grabs().readable = false;
  answerWith(ui::c_idOk);
  EXPECT_EQ(startAndRun(),
            std::vector<std::string>{
                "info: GNOME: rests hold the keyboard: no (mutter's grab settings cannot be read)"});
  EXPECT_EQ(m_asked, 0);
  EXPECT_EQ(writes(), 0);
}

// Drives GrabConsent directly, without the main window. The keys are judged before the profile:
// once they let the program grab, the state is Allowed even with nowhere to keep an answer. The
// empty record list shows that check() itself neither writes nor opens a dialog.
TEST(GrabConsentWithoutProfile, IsNotAskedForAnAnswerItCouldNotKeep) {
  ui::fake::FakeBackend fake;
  FakeGrabSettings settings(fake);
  GrabConsent consent(&settings, kpl::String());
  EXPECT_EQ(consent.check(), GrabConsent::State::NoProfile);
  settings.keys = {true, {"quillrest"}};
  EXPECT_EQ(consent.check(), GrabConsent::State::Allowed);
  EXPECT_EQ(fake.records().size(), 0u) << fake.dump();
}

}  // namespace
