#pragma once
// Decides when a tray host hears that the tooltip changed. The program
// refreshes its tooltip every second, and most of those changes are only
// its running figures: hosts that redraw on each NewToolTip would be kept
// busy for nothing, while those that ask for the tooltip when the pointer
// rests on the icon get the current text anyway. So a change of wording is
// told at once, a change of digits only at most once a minute.

#include <QString>
#include <chrono>

namespace ui::qt {

class ToolTipSignalGate {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds c_figuresInterval{60};

  // The text is now shown: true when the host is to hear of it.
  bool admit(const QString& text, Clock::time_point now);

 private:
  QString m_told;
  Clock::time_point m_toldAt{};
  bool m_toldOnce = false;
};

}  // namespace ui::qt
