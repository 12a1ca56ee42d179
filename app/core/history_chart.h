#pragma once
// The geometry of the statistics window's bar chart, apart from any drawing:
// for each day a wide bar of the time worked (against the hour scale on the
// left) and two thin bars of the rests taken in full and ended early (against
// the count scale on the right), all standing on the plot's bottom edge.

#include <cstdint>
#include <vector>

#include "history_day.h"
#include "ui/geometry.h"

struct ChartScale {
  uintc hours = 1;  // the top of the plot on the work-time scale, whole hours
  uintc count = 2;  // the top on the count scale, an even number
};

// Scales that the highest day just fits under: at least one hour and two rests.
ChartScale chartScale(const std::vector<HistoryDay>& days);

// Pixels of a bar for value on a scale whose top is `top`, in a plot `height`
// high: rounded to the nearest pixel, never above the plot.
int barHeight(std::uint64_t value, std::uint64_t top, int height);

struct DayBars {
  ui::Rect slot;  // the day's share of the plot's width, full height
  ui::Rect worked;
  ui::Rect taken;
  ui::Rect endedEarly;
};

struct ChartGeometry {
  ui::Rect plot;
  ChartScale scale;
  std::vector<DayBars> days;  // in the order given, left to right
};

ChartGeometry layoutChart(const ui::Rect& plot, const std::vector<HistoryDay>& days);
