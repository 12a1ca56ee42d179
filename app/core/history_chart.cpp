/*
 * Computes the rectangles of the history chart without drawing anything. chartScale finds the tops
 * of the two scales from the highest day, barHeight turns a value into pixels against such a top,
 * and layoutChart combines both for each day's slot.
 */
#include "history_chart.h"

#include <algorithm>

namespace {

ui::Rect standing(int left, int width, int bottom, int height) {
  return ui::Rect{left, bottom - height, left + width, bottom};
}

}  // namespace

ChartScale chartScale(const std::vector<HistoryDay>& days) {
  uintc worked = 0;
  uintc count = 0;
  for (const HistoryDay& day : days) {
    worked = std::max(worked, day.workedSeconds);
    count = std::max({count, day.count(RestOutcome::c_taken), day.count(RestOutcome::c_endedEarly)});
  }
  ChartScale scale;
  // Rounds up to whole hours: 9360 seconds give 3, while exactly 7200 stay at 2.
  scale.hours = std::max<uintc>(1, (worked + 3599) / 3600);
  // Even, so that the middle grid line falls on a whole number.
  scale.count = std::max<uintc>(2, count + count % 2);
  return scale;
}

int barHeight(std::uint64_t value, std::uint64_t top, int height) {
  if (top == 0 || height <= 0) return 0;
  value = std::min(value, top);
  // Doubling both sides and adding top rounds halves up in whole numbers: value 1 of top 2 in 25
  // pixels is 52 / 4 = 13.
  return static_cast<int>((value * static_cast<std::uint64_t>(height) * 2 + top) / (top * 2));
}

ChartGeometry layoutChart(const ui::Rect& plot, const std::vector<HistoryDay>& days) {
  ChartGeometry chart;
  chart.plot = plot;
  chart.scale = chartScale(days);
  // Must come before the division by the number of days.
  if (days.empty()) return chart;
  // The remainder stays free at the right edge: 100 pixels for 7 days make slots of 14 and leave
  // 2. In such a slot the gap is 1, the work bar 7 and the thin bars 2 each, which with the two
  // separating pixels fills it exactly.
  const int slotWidth = plot.width() / static_cast<int>(days.size());
  // A gap of an eighth on the left, the work bar over half, then two thin bars a pixel apart.
  const int gap = slotWidth / 8;
  const int workWidth = slotWidth / 2;
  const int thinWidth = std::max(2, slotWidth / 8);
  const int height = plot.height();
  for (std::size_t i = 0; i < days.size(); ++i) {
    const HistoryDay& day = days[i];
    DayBars bars;
    const int left = plot.left + static_cast<int>(i) * slotWidth;
    bars.slot = ui::Rect{left, plot.top, left + slotWidth, plot.bottom};
    const int workLeft = left + gap;
    const int takenLeft = workLeft + workWidth + 1;
    const int endedLeft = takenLeft + thinWidth + 1;
    bars.worked = standing(workLeft, workWidth, plot.bottom,
                           barHeight(day.workedSeconds, std::uint64_t{chart.scale.hours} * 3600, height));
    bars.taken = standing(takenLeft, thinWidth, plot.bottom,
                          barHeight(day.count(RestOutcome::c_taken), chart.scale.count, height));
    bars.endedEarly = standing(endedLeft, thinWidth, plot.bottom,
                               barHeight(day.count(RestOutcome::c_endedEarly), chart.scale.count, height));
    chart.days.push_back(bars);
  }
  return chart;
}
