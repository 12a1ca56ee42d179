/*
 * Converts dialog units to pixels: a horizontal unit is a quarter of the base width, a vertical
 * one an eighth of the base height.
 */
#include "ui/dialog_units.h"

#include <cstdint>

namespace ui {
namespace {

// value * numerator / denominator, rounded to the nearest integer, halves away from zero.
int mulDivRound(int value, int numerator, int denominator) {
  if (denominator == 0) return 0;
  // The product is formed in 64 bits because it may not fit an int.
  const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
  const std::int64_t half = denominator / 2;
  // Division truncates toward zero, so half is added away from zero: 5 units at base 6 give (30 +
  // 2) / 4 = 8, and -5 units give -8.
  const std::int64_t rounded = product >= 0 ? (product + half) / denominator : (product - half) / denominator;
  return static_cast<int>(rounded);
}

}  // namespace

// The 52 letters are A to Z and a to z; adding 26, half of that, rounds to nearest.
int averageCharWidth(int advanceOfAllLetters) { return (advanceOfAllLetters + 26) / 52; }

int dialogUnitsToPixelsX(int units, const BaseUnits& base) { return mulDivRound(units, base.x, 4); }

int dialogUnitsToPixelsY(int units, const BaseUnits& base) { return mulDivRound(units, base.y, 8); }

Rect dialogRectToPixels(const DialogRect& rect, const BaseUnits& base) {
  const int left = dialogUnitsToPixelsX(rect.x, base);
  const int top = dialogUnitsToPixelsY(rect.y, base);
  return Rect{left, top, left + dialogUnitsToPixelsX(rect.cx, base),
              top + dialogUnitsToPixelsY(rect.cy, base)};
}

Size dialogSizeToPixels(const DialogTemplate& templ, const BaseUnits& base) {
  return Size{dialogUnitsToPixelsX(templ.cx, base), dialogUnitsToPixelsY(templ.cy, base)};
}

}  // namespace ui
