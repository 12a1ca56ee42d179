/*
 * Carries out drawing calls on a borrowed QPainter, converting rectangles, colours and texts to
 * Qt's types on the way. Font, text colour and background mode are only stored when set and take
 * effect in textOut, so they must be set before the text they are meant for.
 */
#include "qt_painter.h"

#include <QFontMetrics>

#include "qt_fonts.h"
#include "qt_text.h"

namespace ui::qt {
namespace {

QColor toQColor(Color color) { return QColor(color.red, color.green, color.blue); }

QRect toQRect(const Rect& rect) { return QRect(rect.left, rect.top, rect.width(), rect.height()); }

}  // namespace

QtPainter::QtPainter(QPainter& painter, const QRect& client, const QFont& font, const QColor& background)
    : m_painter(painter), m_client(client), m_font(font), m_background(background) {}

Rect QtPainter::clientRect() const {
  // QRect::right() is left + width - 1, so the exclusive edges come from the size: left 0 and
  // width 200 give 200, not 199.
  return Rect{m_client.left(), m_client.top(), m_client.left() + m_client.width(),
              m_client.top() + m_client.height()};
}

void QtPainter::fillRect(const Rect& rect, Color color) {
  m_painter.fillRect(toQRect(rect), toQColor(color));
}

void QtPainter::drawBitmap(const Bitmap& bitmap, const Rect& area) {
  const auto* qtBitmap = dynamic_cast<const QtBitmap*>(&bitmap);
  if (qtBitmap == c_null) return;
  const QRect target = toQRect(area);
  // The same rectangle serves as source and destination: an area at (10, 20) shows the pixmap's
  // pixels from (10, 20).
  m_painter.drawPixmap(target.topLeft(), qtBitmap->pixmap(), target);
}

void QtPainter::setFont(const Font& font) { m_font = fontFor(font.face, font.pointTenths); }

Size QtPainter::textExtent(const kpl::String& text) {
  const QFontMetrics metrics(m_font);
  return Size{metrics.horizontalAdvance(toQString(text)), metrics.height()};
}

void QtPainter::setTextColor(Color color) { m_textColor = toQColor(color); }

void QtPainter::setTransparentBackground(bool transparent) { m_transparent = transparent; }

void QtPainter::textOut(Point at, const kpl::String& text) {
  const QString qtext = toQString(text);
  const QFontMetrics metrics(m_font);
  if (!m_transparent) {
    m_painter.fillRect(QRect(at.x, at.y, metrics.horizontalAdvance(qtext), metrics.height()), m_background);
  }
  m_painter.setFont(m_font);
  m_painter.setPen(m_textColor);
  // drawText wants the baseline, while at is the cell's top left corner: y 10 with an ascent of 12
  // draws at 22.
  m_painter.drawText(QPoint(at.x, at.y + metrics.ascent()), qtext);
}

}  // namespace ui::qt
