#pragma once
// Dialog units to pixels. A dialog's base units come from its font: the
// horizontal base unit is the average width of the Latin letters, the
// vertical one the font's line height. One horizontal dialog unit is a quarter
// of the horizontal base unit and one vertical unit an eighth of the vertical
// base unit, each product rounded to the nearest pixel (halves away from
// zero). This is the classic desktop rule, so layouts drawn for it look right.

#include "ui/dialog_template.h"
#include "ui/geometry.h"

namespace ui {

struct BaseUnits {
  int x = 0;  // average character width in pixels
  int y = 0;  // line height in pixels
};

// The average character width the classic way: the advance of the 52 letters
// A..Z a..z, plus 26 so that halves round up, divided by 52.
int averageCharWidth(int advanceOfAllLetters);

int dialogUnitsToPixelsX(int units, const BaseUnits& base);
int dialogUnitsToPixelsY(int units, const BaseUnits& base);
// The rectangle of a control in client pixels.
Rect dialogRectToPixels(const DialogRect& rect, const BaseUnits& base);
// The client size of a template in pixels.
Size dialogSizeToPixels(const DialogTemplate& templ, const BaseUnits& base);

// The 52 letters whose advance averageCharWidth divides.
constexpr const kpl::wchar* c_averageWidthSample = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace ui
