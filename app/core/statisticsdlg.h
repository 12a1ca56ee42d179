#pragma once
// The statistics window "统计": the last days of the history as a bar chart
// (time worked, rests taken in full and ended early) with a legend, and
// today's figures as text under it. A damaged history file is named in a
// message line. It shows the figures it is given and changes nothing; given
// their source, it takes them anew once a minute while it is open.

#include <functional>
#include <vector>

#include "history_chart.h"
#include "history_day.h"
#include "kpl/string_kpl.h"
#include "ui/dialog.h"
#include "ui/geometry.h"

struct StatisticsFigures {
  std::vector<HistoryDay> days;  // oldest first; the last one is today
  std::vector<kpl::String> damagedFiles;
};

using StatisticsSource = std::function<StatisticsFigures()>;

class CStatisticsDlg : public ui::Dialog {
 public:
  static constexpr int c_days = 14;
  static constexpr int c_refreshTimerId = 1;
  static constexpr uintc c_refreshPeriodMs = 60000;
  static constexpr ui::Color c_plotColor{255, 255, 255};
  static constexpr ui::Color c_gridColor{208, 208, 208};
  static constexpr ui::Color c_workedColor{60, 120, 216};
  static constexpr ui::Color c_takenColor{46, 160, 67};
  static constexpr ui::Color c_endedEarlyColor{224, 90, 30};
  static constexpr ui::Color c_messageColor{192, 0, 0};
  // The texts, each shown through the catalogue.
  static constexpr const kpl::wchar* c_legendWorked = u"工作时间";
  static constexpr const kpl::wchar* c_legendTaken = u"完整休息";
  static constexpr const kpl::wchar* c_legendEndedEarly = u"提前结束";
  // %1: whole hours at the top of the work-time scale.
  static constexpr const kpl::wchar* c_hoursLabel = u"%1小时";
  static constexpr const kpl::wchar* c_workedToday = u"今天已工作：%1";
  static constexpr const kpl::wchar* c_restsToday = u"今天：完整休息 %1 次，提前结束 %2 次，自然休息 %3 次";
  static constexpr const kpl::wchar* c_delaysToday = u"今天推迟：延时 %1 次，为全屏程序推迟 %2 次";
  static constexpr const kpl::wchar* c_damaged = u"历史文件 %1 已损坏，无法读取：那个月的记录显示为空。";

  // These figures, as they stand.
  explicit CStatisticsDlg(StatisticsFigures figures);
  // The source's figures, followed while the window is open.
  explicit CStatisticsDlg(StatisticsSource source);

  // The chart as the last paint laid it out.
  const ChartGeometry& chart() const { return m_chart; }
  // Today's figures, one text per line, as the window shows them.
  std::vector<kpl::String> todayLines() const;
  // The message about damaged history files, or empty.
  kpl::String damageMessage() const;

 protected:
  bool onInitDialog() override;
  void onTimer(int id) override;
  void onPaint(ui::Painter& painter) override;

 private:
  // Draws the legend from `at` and returns the height it took.
  int drawLegend(ui::Painter& painter, ui::Point at, int line);
  void drawScales(ui::Painter& painter, int line);

  StatisticsSource m_source;
  StatisticsFigures m_figures;
  ChartGeometry m_chart;
};
