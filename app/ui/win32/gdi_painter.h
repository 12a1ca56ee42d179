#pragma once
// The painter and the desktop snapshot over GDI: a device context (the
// window's back buffer) and a 32-bit top-down DIB section.

#include <windows.h>

#include "ui/painter.h"

namespace ui::win32 {

class GdiBitmap : public Bitmap {
 public:
  // Takes the bitmap; pixels point into it (BGRA rows, top row first).
  GdiBitmap(HBITMAP bitmap, Size size, const void* pixels);
  ~GdiBitmap() override;

  Size size() const override { return m_size; }
  HBITMAP handle() const { return m_bitmap; }
  // The colour at (x, y), inside size().
  Color pixel(int x, int y) const;

 private:
  HBITMAP m_bitmap;
  Size m_size;
  const void* m_pixels;
};

// A copy of the primary screen; null when GDI refuses.
std::unique_ptr<GdiBitmap> grabPrimaryScreen();

class GdiPainter : public Painter {
 public:
  // windowFont: the font until setFont; background: the colour of opaque text cells.
  GdiPainter(HDC dc, const Rect& client, HFONT windowFont, COLORREF background);
  ~GdiPainter() override;

  Rect clientRect() const override { return m_client; }
  void fillRect(const Rect& rect, Color color) override;
  void drawBitmap(const Bitmap& bitmap, const Rect& area) override;
  void setFont(const Font& font) override;
  Size textExtent(const kpl::String& text) override;
  void setTextColor(Color color) override;
  void setTransparentBackground(bool transparent) override;
  void textOut(Point at, const kpl::String& text) override;

 private:
  HDC m_dc;
  Rect m_client;
  int m_savedState;
  HFONT m_ownFont = nullptr;
};

}  // namespace ui::win32
