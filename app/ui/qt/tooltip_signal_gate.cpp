#include "tooltip_signal_gate.h"

namespace ui::qt {
namespace {

// Each run of digits as one '#': "9 seconds" and "10 seconds" differ in figures only.
QString figuresMasked(const QString& text) {
  QString masked;
  for (int i = 0; i < text.size(); ++i) {
    if (!text[i].isDigit()) {
      masked += text[i];
    } else if (i == 0 || !text[i - 1].isDigit()) {
      masked += u'#';
    }
  }
  return masked;
}

}  // namespace

bool ToolTipSignalGate::admit(const QString& text, Clock::time_point now) {
  if (m_toldOnce && text == m_told) return false;
  const bool figuresOnly = m_toldOnce && figuresMasked(text) == figuresMasked(m_told);
  if (figuresOnly && now - m_toldAt < c_figuresInterval) return false;
  m_told = text;
  m_toldAt = now;
  m_toldOnce = true;
  return true;
}

}  // namespace ui::qt
