/*
 * Measures each new text against the last one told to the host, not the last one seen.
 */
#include "tooltip_signal_gate.h"

namespace ui::qt {
namespace {

QString figuresMasked(QString text) {
  for (QChar& c : text) {
    if (c.isDigit()) c = u'#';
  }
  return text;
}

}  // namespace

bool ToolTipSignalGate::admit(const QString& text, Clock::time_point now) {
  if (m_toldOnce && text == m_told) return false;
  const bool figuresOnly = m_toldOnce && figuresMasked(text) == figuresMasked(m_told);
  // After "9:58", "9:59" must wait out the interval, but "10:00" masks to "##:##" instead of
  // "#:##" and is told at once.
  if (figuresOnly && now - m_toldAt < c_figuresInterval) return false;
  m_told = text;
  m_toldAt = now;
  m_toldOnce = true;
  return true;
}

}  // namespace ui::qt
