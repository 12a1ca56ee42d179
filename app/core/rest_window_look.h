#pragma once
// What the lock screen and the reminder share: the red 20-point countdown
// and where it goes.

#include "kpl/string_kpl.h"
#include "ui/painter.h"

enum class CountdownPlace {
  c_centre,
  c_bottomRight,  // 10 pixels from the right and the bottom edge
};

// 20-point "Courier New".
ui::Font countdownFont();

// Draws the text in red on a transparent background, placed in `area`
// (client pixels); halves truncate towards zero.
void drawCountdown(ui::Painter& painter, const ui::Font& font, const kpl::String& text, const ui::Rect& area,
                   CountdownPlace place);
