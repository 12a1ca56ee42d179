#pragma once
// The statistics chart read back from a picture of the window, for the back
// ends' pixel tests and the fake's: a fixed history, the bars found in the
// picture by their colours, and the heights those bars must have.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "statisticsdlg.h"
#include "ui/geometry.h"

namespace charttest {

// Two weeks ending 2027-01-14: the highest day worked four hours and took four
// rests in full, so both scales end at 4 and every bar is a quarter step.
inline StatisticsFigures sampleFigures() {
  const uintc worked[] = {3600, 7200, 0, 10800, 14400, 9000, 1800, 0, 12600, 5400, 14400, 3600, 7200, 10800};
  const uintc taken[] = {1, 2, 0, 3, 4, 2, 1, 0, 3, 1, 4, 1, 2, 3};
  const uintc endedEarly[] = {0, 1, 0, 2, 0, 1, 3, 0, 1, 0, 2, 1, 0, 1};
  StatisticsFigures figures;
  for (int i = 0; i < 14; ++i) {
    HistoryDay day;
    day.date = HistoryDate{2027, 1, i + 1};
    day.workedSeconds = worked[i];
    day.outcomes[static_cast<int>(RestOutcome::c_taken)] = taken[i];
    day.outcomes[static_cast<int>(RestOutcome::c_endedEarly)] = endedEarly[i];
    day.outcomes[static_cast<int>(RestOutcome::c_delayed)] = 2;
    figures.days.push_back(day);
  }
  return figures;
}

struct ReadChart {
  ui::Rect plot;  // the plot area, found by its colour
  // Heights of the bars of each kind standing on the plot's bottom, left to right (empty bars are not seen).
  std::vector<int> worked;
  std::vector<int> taken;
  std::vector<int> endedEarly;
};

using PixelAt = std::function<ui::Color(int x, int y)>;

inline std::vector<int> barsOf(const ui::Rect& plot, ui::Color color, const PixelAt& pixelAt) {
  std::vector<int> heights;
  const int base = plot.bottom - 1;
  for (int x = plot.left; x < plot.right; ++x) {
    if (!(pixelAt(x, base) == color)) continue;
    int right = x;
    while (right + 1 < plot.right && pixelAt(right + 1, base) == color) ++right;
    const int middle = (x + right) / 2;
    int height = 0;
    while (base - height >= plot.top && pixelAt(middle, base - height) == color) ++height;
    heights.push_back(height);
    x = right;
  }
  return heights;
}

// The plot is found as the tallest block of columns that are plot colour
// (white, or the grid line's grey) from its top to its bottom: the gaps
// between the bars leave such columns in every slot, and nothing else of the
// window (a button's white edge, say) is nearly as tall.
inline ReadChart readChart(int width, int height, const PixelAt& pixelAt) {
  auto isPlot = [&](int x, int y) {
    const ui::Color color = pixelAt(x, y);
    return color == CStatisticsDlg::c_plotColor || color == CStatisticsDlg::c_gridColor;
  };
  struct Run {
    int top = 0;
    int length = 0;
  };
  std::vector<Run> longest(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height;) {
      if (!isPlot(x, y)) {
        ++y;
        continue;
      }
      const int top = y;
      while (y < height && isPlot(x, y)) ++y;
      if (y - top > longest[x].length) longest[x] = Run{top, y - top};
    }
  }
  Run tallest;
  for (const Run& run : longest) {
    if (run.length > tallest.length) tallest = run;
  }
  ReadChart chart;
  if (tallest.length == 0) return chart;
  chart.plot = ui::Rect{width, tallest.top, 0, tallest.top + tallest.length};
  for (int x = 0; x < width; ++x) {
    if (longest[x].length != tallest.length || longest[x].top != tallest.top) continue;
    chart.plot.left = std::min(chart.plot.left, x);
    chart.plot.right = std::max(chart.plot.right, x + 1);
  }
  chart.worked = barsOf(chart.plot, CStatisticsDlg::c_workedColor, pixelAt);
  chart.taken = barsOf(chart.plot, CStatisticsDlg::c_takenColor, pixelAt);
  chart.endedEarly = barsOf(chart.plot, CStatisticsDlg::c_endedEarlyColor, pixelAt);
  return chart;
}

// Each non-empty bar is value / 4 of the plot's height, within a pixel.
inline void expectSampleChart(const ReadChart& chart) {
  ASSERT_GT(chart.plot.height(), 40) << "no plot found";
  ASSERT_GT(chart.plot.width(), 14 * 8);
  const StatisticsFigures figures = sampleFigures();
  auto expected = [&](auto value) {
    std::vector<double> heights;
    for (const HistoryDay& day : figures.days) {
      if (value(day) > 0) heights.push_back(value(day) * chart.plot.height() / 4.0);
    }
    return heights;
  };
  const struct {
    const char* name;
    const std::vector<int>& seen;
    std::vector<double> wanted;
  } kinds[] = {
      {"worked", chart.worked, expected([](const HistoryDay& day) { return day.workedSeconds / 3600.0; })},
      {"taken", chart.taken,
       expected([](const HistoryDay& day) { return day.count(RestOutcome::c_taken) * 1.0; })},
      {"ended early", chart.endedEarly,
       expected([](const HistoryDay& day) { return day.count(RestOutcome::c_endedEarly) * 1.0; })},
  };
  for (const auto& kind : kinds) {
    ASSERT_EQ(kind.seen.size(), kind.wanted.size())
        << kind.name << ": " << ::testing::PrintToString(kind.seen);
    for (std::size_t i = 0; i < kind.seen.size(); ++i) {
      EXPECT_NEAR(kind.seen[i], kind.wanted[i], 1.0)
          << kind.name << " bar " << i << " of a plot " << chart.plot.height() << " high";
    }
  }
}

}  // namespace charttest
