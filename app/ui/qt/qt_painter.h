/*
 * Implements the bitmap and painter interfaces over Qt: a QtBitmap holds a pixmap, and a QtPainter
 * draws it, along with fills and text, on a QPainter owned by the caller. Text settings live in
 * the QtPainter and apply to the text calls that follow.
 */
#pragma once
// The painter and the desktop snapshot over QPainter and QPixmap.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>

#include "ui/painter.h"

namespace ui::qt {

class QtBitmap : public Bitmap {
 public:
  explicit QtBitmap(QPixmap pixmap) : m_pixmap(std::move(pixmap)) {}
  Size size() const override { return Size{m_pixmap.width(), m_pixmap.height()}; }
  // The reference is valid only as long as this bitmap lives.
  const QPixmap& pixmap() const { return m_pixmap; }

 private:
  QPixmap m_pixmap;
};

class QtPainter : public Painter {
 public:
  // background: the colour of opaque text cells.
  QtPainter(QPainter& painter, const QRect& client, const QFont& font, const QColor& background);

  Rect clientRect() const override;
  void fillRect(const Rect& rect, Color color) override;
  void drawBitmap(const Bitmap& bitmap, const Rect& area) override;
  void setFont(const Font& font) override;
  Size textExtent(const kpl::String& text) override;
  void setTextColor(Color color) override;
  void setTransparentBackground(bool transparent) override;
  void textOut(Point at, const kpl::String& text) override;

 private:
  // Held by reference, so it must outlive this object.
  QPainter& m_painter;
  QRect m_client;
  QFont m_font;
  QColor m_background;
  QColor m_textColor = Qt::black;
  bool m_transparent = false;
};

}  // namespace ui::qt
