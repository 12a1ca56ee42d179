/*
 * Feeds one gate a timed series of tooltip texts and checks which ones it admits: a change of
 * wording passes at once, while a text that differs only in its figures waits until a minute after
 * the last one admitted.
 */
#include "tooltip_signal_gate.h"

#include <gtest/gtest.h>

namespace {

using ui::qt::ToolTipSignalGate;

TEST(ToolTipSignalGate, WordingAtOnceFiguresAtMostOnceAMinute) {
  const struct {
    int second;
    const char16_t* text;
    bool told;
  } steps[] = {
      {0, u"已工作:1 seconds", true},  // the first text
      {1, u"已工作:2 seconds", false},
      {1, u"已工作:2 seconds", false},  // no change at all
      {59, u"已工作:59 seconds", false},
      {60, u"已工作:1 minutes", true},  // other wording
      {61, u"已工作:1 minutes,1 seconds", true},
      {62, u"已工作:1 minutes,2 seconds", false},
      {120, u"已工作:1 minutes,59 seconds", false},
      {121, u"已工作:2 minutes,0 seconds", true},  // a minute after the last told
      {121, u"休息中", true},
      {122, u"休息中", false},
      {123, u"已工作:2 minutes,2 seconds", true},
  };
  // One gate takes all the steps, as each answer depends on those before.
  ToolTipSignalGate gate;
  const ToolTipSignalGate::Clock::time_point start{};
  for (const auto& step : steps) {
    EXPECT_EQ(gate.admit(QString::fromUtf16(step.text), start + std::chrono::seconds(step.second)), step.told)
        << step.second << " " << QString::fromUtf16(step.text).toStdString();
  }
}

}  // namespace
