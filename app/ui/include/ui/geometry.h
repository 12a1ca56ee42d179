#pragma once
// Points, sizes and colours of the dialog framework. Rect (desktop pixels,
// right and bottom one past the edge) is shared with the desktop services.

#include <cstdint>

#include "ui/desktop_services.h"

namespace ui {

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
