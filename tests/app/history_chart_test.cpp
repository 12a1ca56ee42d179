// The chart's geometry from the figures alone: scales, bar heights and the
// place of each day's three bars.

#include <gtest/gtest.h>

#include <vector>

#include "history_chart.h"

namespace {

// Checks chartScale(), barHeight() and layoutChart() against figures worked out by hand, with no
// window or store involved. day() builds the input and plants 50 delayed rests in it, so a count
// scale that included them would come out far too high. A bar's height is its value's share of the
// scale, in plot pixels, measured up from the bottom edge.
HistoryDay day(uintc worked, uintc taken, uintc endedEarly) {
  HistoryDay result;
  result.workedSeconds = worked;
  result.outcomes[static_cast<int>(RestOutcome::c_taken)] = taken;
  result.outcomes[static_cast<int>(RestOutcome::c_endedEarly)] = endedEarly;
  // Counted elsewhere, never drawn: they must not move the count scale.
  result.outcomes[static_cast<int>(RestOutcome::c_delayed)] = 50;
  return result;
}

TEST(HistoryChart, ScalesJustAboveTheHighestDay) {
  // Hours round up from the busiest day: 3600 s fit in 1, 3601 s need 2. The count scale takes the
  // larger of the two rest counts and ends on an even number, at least 2, so 3 becomes 4 and 6
  // stays 6. The two maxima may come from different days, as in the fifth case.
  const struct {
    std::vector<HistoryDay> days;
    uintc hours, count;
  } cases[] = {
      {{}, 1, 2},
      {{day(0, 0, 0)}, 1, 2},
      {{day(3600, 1, 0)}, 1, 2},
      {{day(3601, 2, 3)}, 2, 4},
      {{day(100, 0, 0), day(8 * 3600 + 1, 5, 0), day(0, 0, 6)}, 9, 6},
      {{day(25 * 3600, 100000, 7)}, 25, 100000},
  };
  for (const auto& c : cases) {
    const ChartScale scale = chartScale(c.days);
    EXPECT_EQ(scale.hours, c.hours) << c.days.size();
    EXPECT_EQ(scale.count, c.count) << c.days.size();
  }
}

TEST(HistoryChart, BarHeightsAreRoundedShares) {
  // Rounding is to the nearest pixel with halves up: 1/200 of 100 is 0.5 and gives 1, 1/201 gives
  // 0. A value above the top is cut to the full height, and a top of 0 gives 0 instead of a
  // division by zero.
  const struct {
    std::uint64_t value, top;
    int height, expected;
  } cases[] = {
      {0, 10, 100, 0}, {10, 10, 100, 100}, {5, 10, 100, 50},         {1, 3, 100, 33},
      {2, 3, 100, 67}, {1, 200, 100, 1},   {1, 201, 100, 0},         {20, 10, 100, 100},
      {7, 0, 100, 0},  {3, 4, 0, 0},       {90000, 90000, 151, 151},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(barHeight(c.value, c.top, c.height), c.expected)
        << c.value << "/" << c.top << " of " << c.height;
  }
}

TEST(HistoryChart, EachDayHasItsSlotWithThreeBarsStandingOnTheBottom) {
  const ui::Rect plot{40, 20, 40 + 14 * 32, 220};
  std::vector<HistoryDay> days(14);
  days[0] = day(2 * 3600, 4, 1);  // scales: 4 hours, 4 rests
  days[13] = day(4 * 3600, 0, 2);
  days[6] = day(3600, 2, 0);
  const ChartGeometry chart = layoutChart(plot, days);
  EXPECT_EQ(chart.plot, plot);
  EXPECT_EQ(chart.scale.hours, 4u);
  EXPECT_EQ(chart.scale.count, 4u);
  ASSERT_EQ(chart.days.size(), 14u);
  for (int i = 0; i < 14; ++i) {
    const DayBars& bars = chart.days[i];
    EXPECT_EQ(bars.slot, (ui::Rect{40 + i * 32, 20, 72 + i * 32, 220})) << i;
    // Within a 32 px slot worked spans 4 to 20 and taken 21 to 25; ended early starts at 26 and
    // has 6 px left.
    EXPECT_EQ(bars.worked.left, bars.slot.left + 4);
    EXPECT_EQ(bars.worked.width(), 16);
    EXPECT_EQ(bars.taken.left, bars.worked.right + 1);
    EXPECT_EQ(bars.endedEarly.left, bars.taken.right + 1);
    EXPECT_EQ(bars.taken.width(), 4);
    EXPECT_LE(bars.endedEarly.right, bars.slot.right) << "inside its own slot";
    for (const ui::Rect& bar : {bars.worked, bars.taken, bars.endedEarly}) EXPECT_EQ(bar.bottom, 220);
  }
  // 200 px stand for 4 hours and equally for 4 rests: 2 of 4 hours give 100, 1 of 4 rests gives
  // 50.
  EXPECT_EQ(chart.days[0].worked.height(), 100);
  EXPECT_EQ(chart.days[0].taken.height(), 200);
  EXPECT_EQ(chart.days[0].endedEarly.height(), 50);
  EXPECT_EQ(chart.days[6].worked.height(), 50);
  EXPECT_EQ(chart.days[6].taken.height(), 100);
  EXPECT_EQ(chart.days[13].worked.height(), 200);
  EXPECT_EQ(chart.days[13].taken.height(), 0);
  EXPECT_EQ(chart.days[13].endedEarly.height(), 100);
  EXPECT_EQ(chart.days[3].worked.height(), 0);
}

TEST(HistoryChart, ANarrowPlotKeepsTheThinBarsVisible) {
  const std::vector<HistoryDay> days(14, day(3600, 1, 1));
  const ChartGeometry chart = layoutChart(ui::Rect{0, 0, 14 * 8, 50}, days);
  for (const DayBars& bars : chart.days) {
    EXPECT_GE(bars.taken.width(), 2);
    EXPECT_GE(bars.endedEarly.width(), 2);
    EXPECT_EQ(bars.taken.height(), 25);
  }
}

}  // namespace
