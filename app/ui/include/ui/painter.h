#pragma once
// Drawing inside a window's paint and erase handlers, and the desktop
// snapshot that a window may draw as its background.

#include <memory>

#include "kpl/string_kpl.h"
#include "ui/geometry.h"

namespace ui {

// A font by face name and size in tenths of a point (200 = 20 pt). The back
// end maps desktop faces it lacks onto faces it has.
struct Font {
  kpl::String face;
  int pointTenths = 0;
};

// A picture held by the back end (the desktop snapshot).
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  virtual ~Bitmap() = default;

  virtual Size size() const = 0;
};

// A copy of the whole primary screen as it is now; null where the back end
// cannot take one.
std::unique_ptr<Bitmap> grabDesktop();

class Painter {
 public:
  Painter() = default;
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;
  virtual ~Painter() = default;

  // The window's client area, in client pixels (left and top are 0).
  virtual Rect clientRect() const = 0;
  virtual void fillRect(const Rect& rect, Color color) = 0;
  // Copies the part `area` of the bitmap to the same place of the window.
  virtual void drawBitmap(const Bitmap& bitmap, const Rect& area) = 0;

  // The font for textExtent and textOut (until set: the window's own font).
  virtual void setFont(const Font& font) = 0;
  // Width and line height of the text in the current font.
  virtual Size textExtent(const kpl::String& text) = 0;
  virtual void setTextColor(Color color) = 0;
  // Transparent: text leaves the background as it is; opaque: text cells are
  // filled with the window's background colour first.
  virtual void setTransparentBackground(bool transparent) = 0;
  // Draws the text with the top-left corner of its first cell at `at`.
  virtual void textOut(Point at, const kpl::String& text) = 0;
};

}  // namespace ui
