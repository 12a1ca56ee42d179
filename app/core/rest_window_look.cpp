/*
 * Measures the text first and derives its top-left drawing point from that size, so the placement
 * follows the text's length.
 */
#include "rest_window_look.h"

namespace {

constexpr int c_countdownPointTenths = 200;
constexpr int c_cornerMargin = 10;

}  // namespace

ui::Font countdownFont() { return ui::Font{kpl::String(u"Courier New"), c_countdownPointTenths}; }

void drawCountdown(ui::Painter& painter, const ui::Font& font, const kpl::String& text, const ui::Rect& area,
                   CountdownPlace place) {
  painter.setFont(font);
  // The font must be set before this, since the extent depends on it.
  const ui::Size extent = painter.textExtent(text);
  ui::Point at;
  if (place == CountdownPlace::c_centre) {
    // In an area 200 wide, a text 80 wide starts 60 from the left edge.
    at = ui::Point{area.left + (area.width() - extent.cx) / 2, area.top + (area.height() - extent.cy) / 2};
  } else {
    at = ui::Point{area.right - extent.cx - c_cornerMargin, area.bottom - extent.cy - c_cornerMargin};
  }
  painter.setTransparentBackground(true);
  painter.setTextColor(ui::c_red);
  painter.textOut(at, text);
}
