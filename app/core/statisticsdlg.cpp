/*
 * Draws the work and rest history as a bar chart with a legend, today's figures in words and, when
 * history files are damaged, a line naming them. The figures are either fixed at construction or
 * drawn from a source, which a timer then asks again. Each refresh only replaces the figures and
 * invalidates the window; painting recomputes the layout from them, so the chart and texts keep no
 * state to update separately. The layout is kept in a member because the scales are drawn from it
 * after the bars.
 */
#include "statisticsdlg.h"

#include <initializer_list>
#include <utility>

#include "duration_text.h"
#include "resources/statistics_resources.h"
#include "resources/text_catalogue.h"
#include "ui/painter.h"

namespace {

// Translates the pattern, then puts the first value in place of %1, the second in place of %2 and
// so on. The replacements run one after another over the whole text, so a value must not itself
// contain a later placeholder, and with ten or more values %1 would also match the start of %10.
kpl::String filled(const kpl::wchar* pattern, std::initializer_list<kpl::String> values) {
  kpl::String text = resources::tr(pattern);
  int index = 1;
  for (const kpl::String& value : values) {
    text.replaceAll(kpl::String(u"%") + kpl::numToStr(static_cast<uintc>(index++)), value);
  }
  return text;
}

kpl::String number(uintc value) { return kpl::numToStr(value); }

}  // namespace

CStatisticsDlg::CStatisticsDlg(StatisticsFigures figures)
    : ui::Dialog(resources::statisticsTemplate()), m_figures(std::move(figures)) {}

// The source is called once before it is stored, so the first paint already has figures; it must
// therefore be callable.
CStatisticsDlg::CStatisticsDlg(StatisticsSource source) : CStatisticsDlg(source()) {
  m_source = std::move(source);
}

bool CStatisticsDlg::onInitDialog() {
  // Today's work goes on behind the window; its minutes are what changes.
  if (m_source) setTimer(c_refreshTimerId, c_refreshPeriodMs);
  return ui::Dialog::onInitDialog();
}

void CStatisticsDlg::onTimer(int id) {
  if (id != c_refreshTimerId || !m_source) return;
  m_figures = m_source();
  invalidate();
}

std::vector<kpl::String> CStatisticsDlg::todayLines() const {
  // The last entry is taken as today, so the days must run from oldest to newest. An empty history
  // gets a default day, since there is no last element to read.
  const HistoryDay today = m_figures.days.empty() ? HistoryDay{} : m_figures.days.back();
  return {
      filled(c_workedToday, {durationText(kpl::TimeCount(today.workedSeconds))}),
      filled(c_restsToday,
             {number(today.count(RestOutcome::c_taken)), number(today.count(RestOutcome::c_endedEarly)),
              number(today.count(RestOutcome::c_naturalBreak))}),
      filled(c_delaysToday,
             {number(today.count(RestOutcome::c_delayed) + today.count(RestOutcome::c_delayedPeriod)),
              number(today.count(RestOutcome::c_postponedFullScreen))}),
  };
}

// An empty result means there is nothing to report, and painting then reserves no line for it.
kpl::String CStatisticsDlg::damageMessage() const {
  if (m_figures.damagedFiles.empty()) return kpl::String();
  kpl::String files;
  for (const kpl::String& file : m_figures.damagedFiles) {
    if (!files.isEmpty()) files += u", ";
    files += file;
  }
  return filled(c_damaged, {files});
}

void CStatisticsDlg::onPaint(ui::Painter& painter) {
  const ui::Rect client = painter.clientRect();
  painter.setFont(ui::Font{kpl::String(u"宋体"), 90});
  painter.setTransparentBackground(true);
  painter.setTextColor(ui::c_black);
  const int line = painter.textExtent(u"0").cy;
  const int margin = line / 2 + 2;
  // Everything stays above the button's band, which scales with the window as dialog units do.
  const int contentBottom = client.height() *
                            (resources::c_statisticsHeight - resources::c_statisticsButtonBand) /
                            resources::c_statisticsHeight;
  const int legendHeight = drawLegend(painter, ui::Point{margin, margin}, line);

  const std::vector<kpl::String> today = todayLines();
  const kpl::String message = damageMessage();
  const int textLines = static_cast<int>(today.size()) + (message.isEmpty() ? 0 : 1);
  // The scale is needed before the layout, because the widths of its labels decide where the
  // plot's left and right edges lie.
  const ChartScale scale = chartScale(m_figures.days);
  const int leftLabel = painter.textExtent(filled(c_hoursLabel, {number(scale.hours)})).cx;
  const int rightLabel = painter.textExtent(number(scale.count)).cx;
  // The bottom edge leaves room for the dates and the text lines. With a line height of 12 the
  // margin is 8, and three text lines put it 62 above the content's bottom; the text starts 18
  // below the plot and ends exactly one margin above that bottom.
  const ui::Rect plot{margin + leftLabel + margin, margin + legendHeight + line,
                      client.right - margin - rightLabel - margin,
                      contentBottom - margin - line * (textLines + 1) - line / 2};
  m_chart = layoutChart(plot, m_figures.days);

  painter.fillRect(plot, c_plotColor);
  const int middle = plot.top + plot.height() / 2;
  // Drawn before the bars, so that they cover the half-scale line.
  painter.fillRect(ui::Rect{plot.left, middle, plot.right, middle + 1}, c_gridColor);
  for (const DayBars& bars : m_chart.days) {
    if (!bars.worked.isEmpty()) painter.fillRect(bars.worked, c_workedColor);
    if (!bars.taken.isEmpty()) painter.fillRect(bars.taken, c_takenColor);
    if (!bars.endedEarly.isEmpty()) painter.fillRect(bars.endedEarly, c_endedEarlyColor);
  }
  drawScales(painter, line);

  int y = plot.bottom + line + line / 2;
  for (const kpl::String& text : today) {
    painter.textOut(ui::Point{margin, y}, text);
    y += line;
  }
  if (!message.isEmpty()) {
    painter.setTextColor(c_messageColor);
    painter.textOut(ui::Point{margin, y}, message);
  }
}

int CStatisticsDlg::drawLegend(ui::Painter& painter, ui::Point at, int line) {
  const std::pair<const kpl::wchar*, ui::Color> entries[] = {{c_legendWorked, c_workedColor},
                                                             {c_legendTaken, c_takenColor},
                                                             {c_legendEndedEarly, c_endedEarlyColor}};
  int x = at.x;
  for (const auto& [text, color] : entries) {
    painter.fillRect(ui::Rect{x, at.y + line / 4, x + line, at.y + line * 3 / 4}, color);
    x += line + line / 4;
    const kpl::String label = resources::tr(text);
    painter.textOut(ui::Point{x, at.y}, label);
    x += painter.textExtent(label).cx + line;
  }
  return line;
}

// Needs the layout already stored by the current paint. The gap equals the paint margin, so the
// hours label starts exactly one margin from the window's left edge.
void CStatisticsDlg::drawScales(ui::Painter& painter, int line) {
  const ui::Rect& plot = m_chart.plot;
  const int gap = line / 2 + 2;
  const kpl::String hours = filled(c_hoursLabel, {number(m_chart.scale.hours)});
  painter.textOut(ui::Point{plot.left - gap - painter.textExtent(hours).cx, plot.top - line / 2}, hours);
  const kpl::String zero = number(0);
  painter.textOut(ui::Point{plot.left - gap - painter.textExtent(zero).cx, plot.bottom - line / 2}, zero);
  painter.textOut(ui::Point{plot.right + gap, plot.top - line / 2}, number(m_chart.scale.count));
  // Each day's date of the month under its bars.
  for (std::size_t i = 0; i < m_chart.days.size() && i < m_figures.days.size(); ++i) {
    const kpl::String day = number(static_cast<uintc>(m_figures.days[i].date.day));
    const ui::Rect& slot = m_chart.days[i].slot;
    // Centres the date in its slot: a text 12 wide in a slot 30 wide starts 9 in.
    painter.textOut(ui::Point{slot.left + (slot.width() - painter.textExtent(day).cx) / 2, plot.bottom + 2},
                    day);
  }
}
