/*
 * Paints through GDI on a device context that the caller provides, and copies the primary screen
 * to a bitmap whose pixels can be read directly. GdiPainter saves the context's state when
 * constructed and restores it at the end, so fonts, colours and modes set in between do not leak
 * out. GdiBitmap owns its bitmap handle, and the pixel memory lives as long as that handle.
 */
#include "gdi_painter.h"

#include <cstdint>

#include "win32_text.h"

namespace ui::win32 {
namespace {

COLORREF toColorRef(Color color) { return RGB(color.red, color.green, color.blue); }

RECT toRECT(const Rect& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

GdiBitmap::GdiBitmap(HBITMAP bitmap, Size size, const void* pixels)
    : m_bitmap(bitmap), m_size(size), m_pixels(pixels) {}

GdiBitmap::~GdiBitmap() { DeleteObject(m_bitmap); }

// x and y must lie inside the bitmap; they are not checked. A pixel takes four bytes in the order
// blue, green, red, unused, and rows have no padding: at width 1920, pixel (10, 2) starts at byte
// 2 * 7680 + 40 = 15400.
Color GdiBitmap::pixel(int x, int y) const {
  const auto* row = static_cast<const std::uint8_t*>(m_pixels) + static_cast<std::size_t>(y) * m_size.cx * 4;
  const std::uint8_t* bgra = row + static_cast<std::size_t>(x) * 4;
  return Color{bgra[2], bgra[1], bgra[0]};
}

std::unique_ptr<GdiBitmap> grabPrimaryScreen() {
  const Size size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (size.cx <= 0 || size.cy <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size.cx;
  // A negative height puts the top row first in memory, which the row arithmetic in pixel relies
  // on.
  info.bmiHeader.biHeight = -size.cy;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (bitmap == nullptr) {
    ReleaseDC(nullptr, screen);
    return nullptr;
  }
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // CAPTUREBLT: layered windows (tooltips, notices) are part of what the user sees.
  const BOOL copied = BitBlt(memory, 0, 0, size.cx, size.cy, screen, 0, 0, SRCCOPY | CAPTUREBLT);
  // The bitmap is taken out of the memory context before that is deleted, as it lives on and is
  // selected into another context later by drawBitmap.
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (!copied) {
    DeleteObject(bitmap);
    return nullptr;
  }
  // GDI may batch its calls; the flush makes sure the copy has been carried out before the pixels
  // are read through the pointer.
  GdiFlush();
  return std::make_unique<GdiBitmap>(bitmap, size, pixels);
}

GdiPainter::GdiPainter(HDC dc, const Rect& client, HFONT windowFont, COLORREF background)
    : m_dc(dc), m_client(client), m_savedState(SaveDC(dc)) {
  if (windowFont != nullptr) SelectObject(m_dc, windowFont);
  SetBkColor(m_dc, background);
  SetBkMode(m_dc, OPAQUE);
  SetTextColor(m_dc, RGB(0, 0, 0));
  // Text is placed by the coordinates passed to textOut, as its top left corner, and not by the
  // context's current position.
  SetTextAlign(m_dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

GdiPainter::~GdiPainter() {
  RestoreDC(m_dc, m_savedState);  // deselects the own font before it goes
  if (m_ownFont != nullptr) DeleteObject(m_ownFont);
}

void GdiPainter::fillRect(const Rect& rect, Color color) {
  const RECT area = toRECT(rect);
  HBRUSH brush = CreateSolidBrush(toColorRef(color));
  FillRect(m_dc, &area, brush);
  DeleteObject(brush);
}

void GdiPainter::drawBitmap(const Bitmap& bitmap, const Rect& area) {
  const auto* gdiBitmap = dynamic_cast<const GdiBitmap*>(&bitmap);
  // Only bitmaps of this back end can be drawn; others are ignored.
  if (gdiBitmap == nullptr) return;
  HDC source = CreateCompatibleDC(m_dc);
  HGDIOBJ old = SelectObject(source, gdiBitmap->handle());
  // Source and target use the same coordinates: the bitmap is taken to start at the origin of the
  // context, and only the part under the area is copied, without scaling.
  BitBlt(m_dc, area.left, area.top, area.width(), area.height(), source, area.left, area.top, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

void GdiPainter::setFont(const Font& font) {
  const WideText face(font.face);
  // Point tenths to a character height in device pixels (negative: without the internal leading).
  const int height = -MulDiv(font.pointTenths, GetDeviceCaps(m_dc, LOGPIXELSY), 720);
  HFONT created =
      CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.get());
  // If the font cannot be made, the one selected before stays in use.
  if (created == nullptr) return;
  // The new font is selected before the old one is deleted, because a font must not be deleted
  // while it is selected into a context.
  SelectObject(m_dc, created);
  if (m_ownFont != nullptr) DeleteObject(m_ownFont);
  m_ownFont = created;
}

Size GdiPainter::textExtent(const kpl::String& text) {
  const WideText wideText(text);
  SIZE extent{};
  GetTextExtentPoint32W(m_dc, wideText.get(), static_cast<int>(text.length()), &extent);
  return Size{extent.cx, extent.cy};
}

void GdiPainter::setTextColor(Color color) { SetTextColor(m_dc, toColorRef(color)); }

void GdiPainter::setTransparentBackground(bool transparent) {
  SetBkMode(m_dc, transparent ? TRANSPARENT : OPAQUE);
}

void GdiPainter::textOut(Point at, const kpl::String& text) {
  const WideText wideText(text);
  TextOutW(m_dc, at.x, at.y, wideText.get(), static_cast<int>(text.length()));
}

}  // namespace ui::win32
