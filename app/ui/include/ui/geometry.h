#pragma once
// Points, sizes, rectangles and colours, shared by the dialog framework and
// the desktop services.

#include <cstdint>

namespace ui {

// A rectangle in desktop pixels; right and bottom are one past the edge.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool isEmpty() const { return right <= left || bottom <= top; }
  bool operator==(const Rect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
  bool operator!=(const Rect& other) const { return !(*this == other); }
};

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point& other) const { return x == other.x && y == other.y; }
};

struct Size {
  int cx = 0;
  int cy = 0;
  bool operator==(const Size& other) const { return cx == other.cx && cy == other.cy; }
};

// An opaque colour as red, green and blue (0..255 each).
struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Color& other) const {
    return red == other.red && green == other.green && blue == other.blue;
  }
};

constexpr Color c_black{0, 0, 0};
constexpr Color c_red{255, 0, 0};

}  // namespace ui
