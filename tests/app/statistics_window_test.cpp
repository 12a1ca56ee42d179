// The history kept by the running program and its statistics window "统计",
// against the recording fake back end: each way a rest goes reaches the
// month's file, Exit writes the seconds not yet written, the tray menu's
// sixth item opens the window modal (one at a time), and the window draws
// the chart and today's figures (or a damaged file's message) and follows
// them while it is open.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "history_test_support.h"
#include "main_window_fixture.h"
#include "resources/settings_about_resources.h"
#include "resources/statistics_resources.h"
#include "resources/text_catalogue.h"
#include "statisticsdlg.h"
#include "support/chart_picture.h"

namespace {

using namespace apptest;
using ui::fake::FakeWindow;
namespace fs = std::filesystem;

const std::string c_statistics = "142";

class StatisticsTest : public MainWindowTest {
 protected:
  fs::path historyFile() const { return m_config / "korrimand.Quillrest" / "history-2013-06.xml"; }

  // The expectations here do not stop the test, since a function that returns a value cannot use
  // ASSERT. A missing or unreadable file is reported as a failure, and the default day is returned
  // so that days[0] is never read from an empty vector.
  HistoryDay today() const {
    std::vector<HistoryDay> days;
    EXPECT_EQ(readHistoryFile(wide(historyFile().u8string()), 2013, 6, days), MonthFileState::c_read);
    EXPECT_EQ(days.size(), 1u);
    return days.empty() ? HistoryDay{} : days[0];
  }

  // The condition is checked before each tick, so nothing ticks when it already holds. The limit
  // keeps a condition that never comes true from hanging the test; the default of 1000 is far
  // above the 120 and 10 second periods used below. A failed ASSERT_TRUE leaves only this helper,
  // and the caller carries on.
  void tickUntil(const std::function<bool()>& done, int limit = 1000) {
    for (int i = 0; i < limit && !done(); ++i) tick();
    ASSERT_TRUE(done());
  }

  // "统计" from the tray menu; script plays the user while the window is open.
  void openStatistics(std::function<void(FakeWindow&)> script) {
    // The script has to be handed over before the menu item is chosen, because the command returns
    // only after the modal window has closed. Each script therefore ends by clicking OK itself.
    m_fake.onModal(resources::c_idStatisticsWindow, std::move(script));
    chooseFromTrayMenu(resources::c_idStatistics);
  }
};

// How the test makes the rest go.
enum class Way { c_restRunsOut, c_answerEndsIt, c_fullScreenProgram, c_delayFiveMinutes, c_delayPeriod };

struct OutcomeRow {
  std::string name;
  Way way;
  RestOutcome outcome;
  uintc restedWork;  // the work seconds of a period that ended in a rest
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one StatisticsTest already has.
class OutcomeReachesTheFile : public StatisticsTest, public ::testing::WithParamInterface<OutcomeRow> {
 protected:
  void act(Way way) {
    RestCycle& cycle = dlg().cycle();
    switch (way) {
      case Way::c_restRunsOut:
        // Two waits are needed: the cycle is working when act() is called, so waiting for
        // isWorking() alone would end at once, before any rest.
        tickUntil([&] { return !cycle.isWorking(); });
        tickUntil([&] { return cycle.isWorking(); });
        break;
      case Way::c_answerEndsIt:
        tickUntil([&] { return !cycle.isWorking(); });
        // The message is only queued here; runPending() delivers it. No tick comes between the
        // start of the rest and its end, so the rest cannot have run out by itself.
        dlg().postMessage(CkplToolDlg::c_msgEndRest);
        m_fake.runPending();
        break;
      case Way::c_fullScreenProgram: {
        m_desktop.setFullScreen(true);
        m_fake.runPending();
        // The length is copied as a number before ticking. A changed work length is the sign that
        // the rest was put off; isWorking() would not show it, since no rest begins.
        const uintc length = cycle.workLength().size();
        tickUntil([&] { return cycle.workLength().size() != length; });
        break;
      }
      case Way::c_delayFiveMinutes:
        chooseFromTrayMenu(resources::c_idDelayFiveMinutes);
        break;
      case Way::c_delayPeriod:
        chooseFromTrayMenu(resources::c_idDelayPresetTime);
        break;
    }
  }
};

TEST_P(OutcomeReachesTheFile, WithTheSecondsWorkedBeforeIt) {
  start({120, 10, false});
  // These 30 seconds of work come before every outcome, so the delay rows, which act without
  // another tick, also have worked time to write.
  tick(30);
  EXPECT_FALSE(fs::exists(historyFile())) << "no outcome yet, and far from the next write";
  act(GetParam().way);
  // Each way must lead back to work, because the sum at the end reads workElapsed() of the period
  // now running.
  ASSERT_TRUE(dlg().cycle().isWorking());
  const HistoryDay day = today();
  EXPECT_EQ(day.date, (HistoryDate{2013, 6, 6}));
  // Exactly one counter may be 1 and the others must stay 0, so an outcome counted under two kinds
  // fails too. The array is indexed by the numeric value of RestOutcome.
  for (int kind = 0; kind < c_outcomeKinds; ++kind) {
    EXPECT_EQ(day.outcomes[kind], static_cast<RestOutcome>(kind) == GetParam().outcome ? 1u : 0u) << kind;
  }
  // Work finished by a rest plus work in the running period. For "Taken" that is the full 120
  // seconds plus whatever the new period has reached; for the postponed and delayed rows the first
  // part is 0, so the file must hold just the running period's seconds.
  EXPECT_EQ(day.workedSeconds, GetParam().restedWork + dlg().cycle().workElapsed().size());
}

INSTANTIATE_TEST_SUITE_P(
    History, OutcomeReachesTheFile,
    ::testing::Values(OutcomeRow{"Taken", Way::c_restRunsOut, RestOutcome::c_taken, 120},
                      OutcomeRow{"EndedEarly", Way::c_answerEndsIt, RestOutcome::c_endedEarly, 120},
                      OutcomeRow{"PostponedForAFullScreenProgram", Way::c_fullScreenProgram,
                                 RestOutcome::c_postponedFullScreen, 0},
                      OutcomeRow{"DelayedFiveMinutes", Way::c_delayFiveMinutes, RestOutcome::c_delayed, 0},
                      OutcomeRow{"DelayedAPeriod", Way::c_delayPeriod, RestOutcome::c_delayedPeriod, 0}),
    RowName());

TEST_F(StatisticsTest, ExitWritesTheSecondsNotYetWritten) {
  start();
  tick(42);
  // Without this check the last one would prove little: the file could have been written by a tick
  // rather than by Exit.
  EXPECT_FALSE(fs::exists(historyFile()));
  chooseFromTrayMenu(resources::c_idExit);
  EXPECT_EQ(today().workedSeconds, 42u);
}

TEST_F(StatisticsTest, TheSixthTrayItemOpensTheWindowModalOneAtATime) {
  const std::vector<ui::MenuItemTemplate>& items = resources::trayMenu().items;
  // Fatal on purpose, because items[5] below would read past the end of a shorter menu.
  ASSERT_GE(items.size(), 6u) << "after the classic five";
  EXPECT_EQ(items[5].id, 32780);
  EXPECT_EQ(utf8(kpl::String(items[5].text)), "统计");

  start();
  tick(5);
  // Counts how often the script is run. A second statistics window opened from inside the first
  // would not leave it at 1.
  int runs = 0;
  std::string title;
  openStatistics([&](FakeWindow& window) {
    ++runs;
    title = window.state().title;
    EXPECT_TRUE(window.state().modal);
    // Dropping the records made while the window opened leaves only the foreground calls caused by
    // the two menu choices below.
    m_fake.clearRecords();
    chooseFromTrayMenu(resources::c_idStatistics);
    chooseFromTrayMenu(resources::c_idAbout);
    // Both choices, About as well as a second Statistics, bring the open window to the front
    // instead of opening another, hence 2.
    EXPECT_EQ(m_fake.count(c_statistics, "foreground"), 2) << m_fake.dump();
    EXPECT_EQ(m_fake.windowCount(resources::c_idAboutBox), 0);
    window.click(ui::c_idOk);
  });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(title, "统计");
  EXPECT_EQ(m_fake.windowCount(resources::c_idStatisticsWindow), 0) << "gone when the command returns";
  EXPECT_TRUE(dlg().cycle().isWorking());
}

// The fake's fills laid over each other, as a screen would show them.
charttest::ReadChart readFills(const std::vector<std::string>& ops, int width, int height) {
  // Pixels that no fill covers keep this start colour. Fills are applied in the order they were
  // recorded, so a later one hides an earlier one.
  std::vector<ui::Color> pixels(static_cast<std::size_t>(width) * height, ui::Color{1, 2, 3});
  for (const std::string& op : ops) {
    int l = 0, t = 0, r = 0, b = 0;
    unsigned rgb = 0;
    // Only a record that yields all five values is a fill; texts and colour changes are skipped.
    // The colour is one hex number, split below by shifts: #c00000 gives red 0xc0, green 0 and
    // blue 0.
    if (std::sscanf(op.c_str(), "fill(%d,%d,%d,%d,#%x)", &l, &t, &r, &b, &rgb) != 5) continue;
    const ui::Color color{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                          static_cast<std::uint8_t>(rgb)};
    // The right and bottom edges are exclusive, so fill(0,0,2,1,...) covers two pixels. Clamping
    // to the picture keeps a fill that reaches outside it from writing beyond the vector.
    for (int y = std::max(t, 0); y < std::min(b, height); ++y) {
      for (int x = std::max(l, 0); x < std::min(r, width); ++x)
        pixels[static_cast<std::size_t>(y) * width + x] = color;
    }
  }
  return charttest::readChart(width, height,
                              [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; });
}

// Takes the quoted part out of each text record and relies on the record ending in a quote and a
// bracket. The 4 in the length stands for the comma and quote in front and those two at the end:
// for text(1,2,"4") the size is 13 and the comma is at 8, so one character is taken from position
// 10.
std::vector<std::string> textsOf(const std::vector<std::string>& ops) {
  std::vector<std::string> texts;
  for (const std::string& op : ops) {
    const std::size_t quote = op.find(",\"");
    if (op.rfind("text(", 0) == 0 && quote != std::string::npos)
      texts.push_back(op.substr(quote + 2, op.size() - quote - 4));
  }
  return texts;
}

// The whole text has to match, so looking for "4" is not satisfied by "14" or "4小时".
bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(StatisticsTest, TheChartIsDrawnFromTheFigures) {
  CStatisticsDlg dlg(charttest::sampleFigures());
  ASSERT_TRUE(dlg.create());
  const std::vector<std::string> ops = m_fake.paint(dlg);
  const ui::Rect client = dlg.clientRect();
  charttest::expectSampleChart(readFills(ops, client.width(), client.height()));
  const std::vector<std::string> texts = textsOf(ops);
  for (const char* text :
       {"工作时间", "完整休息", "提前结束", "4小时", "4", "1", "14", "今天已工作：3 hours",
        "今天：完整休息 3 次，提前结束 1 次，自然休息 0 次", "今天推迟：延时 2 次，为全屏程序推迟 0 次"}) {
    EXPECT_TRUE(contains(texts, text)) << text << "\n" << ::testing::PrintToString(texts);
  }
  EXPECT_TRUE(std::find(ops.begin(), ops.end(), "textColor(#c00000)") == ops.end()) << "no message";
  dlg.destroy();
}

TEST_F(StatisticsTest, TheOpenWindowFollowsTheWorkOnceAMinute) {
  start();
  tick(5);
  // Worked out anew at each call from the running cycle, so the moment of the call matters: it has
  // to be taken next to the paint it is compared with.
  const auto workedLine = [&] { return "今天已工作：" + utf8(dlg().cycle().workElapsed().toStr()); };
  std::vector<std::string> before;
  std::vector<std::string> after;
  std::string workedBefore;
  uintc period = 0;
  openStatistics([&](FakeWindow& window) {
    workedBefore = workedLine();
    before = textsOf(window.paint());
    const auto timer = window.state().timers.find(CStatisticsDlg::c_refreshTimerId);
    // If the window has no such timer, period stays 0 and the comparison after the window closes
    // fails, without an invalid iterator being read.
    if (timer != window.state().timers.end()) period = timer->second;
    // The fake fires every running timer each tick, the window's own with the main window's.
    tick(60);
    after = textsOf(window.paint());
    window.click(ui::c_idOk);
  });
  EXPECT_EQ(period, CStatisticsDlg::c_refreshPeriodMs);
  EXPECT_TRUE(contains(before, workedBefore)) << ::testing::PrintToString(before);
  EXPECT_FALSE(contains(after, workedBefore)) << ::testing::PrintToString(after);
  // No tick follows the second paint, so the line read here still matches it: 5 and 60 ticks make
  // 65 seconds, "1 minutes,5 seconds".
  EXPECT_TRUE(contains(after, workedLine())) << workedLine() << "\n" << ::testing::PrintToString(after);
}

TEST_F(StatisticsTest, ADamagedFileGivesAnEmptyChartAndAMessage) {
  // The program has not started yet, so the test makes the folder itself. The file is in place
  // before start(), cut off inside the date attribute so that it is not well-formed XML.
  fs::create_directories(historyFile().parent_path());
  writeBytes(historyFile(),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<history>\r\n <day date=\"2013-06-0");
  start();
  std::vector<std::string> ops;
  openStatistics([&](FakeWindow& window) {
    ops = window.paint();
    window.click(ui::c_idOk);
  });
  ASSERT_FALSE(ops.empty());
  // The window is gone by now and cannot be asked for its client size, so a fixed picture size is
  // used.
  const charttest::ReadChart chart = readFills(ops, 600, 400);
  EXPECT_GT(chart.plot.height(), 40);
  EXPECT_TRUE(chart.worked.empty() && chart.taken.empty() && chart.endedEarly.empty());
  const std::vector<std::string> texts = textsOf(ops);
  EXPECT_TRUE(contains(texts, "历史文件 history-2013-06.xml 已损坏，无法读取：那个月的记录显示为空。"))
      << ::testing::PrintToString(texts);
  EXPECT_TRUE(std::find(ops.begin(), ops.end(), "textColor(#c00000)") != ops.end());
  EXPECT_TRUE(fs::exists(historyFile())) << "opening the window moves nothing";
}

TEST_F(StatisticsTest, TodaysFiguresReadNaturallyInEnglish) {
  resources::setLanguage(resources::Language::c_english);
  StatisticsFigures figures = charttest::sampleFigures();
  figures.damagedFiles.push_back(kpl::String(u"history-2027-01.xml"));
  CStatisticsDlg dlg(figures);
  // The texts are collected first and compared only after Chinese is set again, since the language
  // is shared by the whole process. The window is never created: both functions work from the
  // figures alone.
  std::vector<std::string> lines;
  for (const kpl::String& line : dlg.todayLines()) lines.push_back(utf8(line));
  const std::string message = utf8(dlg.damageMessage());
  resources::setLanguage(resources::Language::c_chinese);
  EXPECT_EQ(lines, (std::vector<std::string>{"Worked today: 3 hours",
                                             "Today: rests taken 3, ended early 1, natural breaks 0",
                                             "Put off today: delays 2, for a full-screen program 0"}));
  EXPECT_EQ(message,
            "The history file history-2027-01.xml is damaged and cannot be read: that month shows as empty.");
}

}  // namespace
