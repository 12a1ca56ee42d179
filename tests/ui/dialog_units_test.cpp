/*
 * Checks how dialog units become pixels, how the average letter width is rounded and how a dialog
 * template answers questions about its size and controls, with plain values passed straight to the
 * functions.
 */
#include <gtest/gtest.h>

#include "ui/dialog_units.h"

namespace {

struct UnitCase {
  ui::BaseUnits base;
  ui::DialogRect rect;
  // The input is a position and a size, but the expected pixels are edges: 113,23,70,14 at 6 x 13
  // gives left 170 and width 105, hence right 275.
  ui::Rect pixels;
};

TEST(DialogUnits, ControlRectanglesScaleWithTheBaseUnits) {
  const UnitCase cases[] = {
      // 4 horizontal and 8 vertical units are one base unit each.
      {{4, 8}, {10, 20, 30, 40}, {10, 20, 40, 60}},
      {{8, 16}, {127, 84, 50, 16}, {254, 168, 354, 200}},
      // 6 x 13 (an 8-point dialog font): halves round away from zero.
      {{6, 13}, {1, 1, 1, 1}, {2, 2, 4, 4}},  // 1.5 -> 2, 1.625 -> 2
      {{6, 13}, {113, 23, 70, 14}, {170, 37, 275, 60}},
      {{7, 14}, {-3, -5, 3, 5}, {-5, -9, 0, 0}},  // negative positions round away from zero too
  };
  for (const UnitCase& c : cases) {
    const ui::Rect got = ui::dialogRectToPixels(c.rect, c.base);
    EXPECT_EQ(got, c.pixels) << "base " << c.base.x << "x" << c.base.y << " rect " << c.rect.x << ","
                             << c.rect.y << " got " << got.left << "," << got.top << "," << got.right << ","
                             << got.bottom;
  }
}

// The mean is taken over 52 letters: 337 / 52 is about 6.48 and gives 6, while 338 / 52 is exactly
// 6.5 and gives 7.
TEST(DialogUnits, AverageCharWidthRoundsTheMeanOfTheLetters) {
  const struct {
    int advance;
    int width;
  } cases[] = {{0, 0}, {25, 0}, {26, 1}, {52 * 6, 6}, {52 * 6 + 25, 6}, {52 * 6 + 26, 7}, {52 * 7 - 1, 7}};
  for (const auto& c : cases) EXPECT_EQ(ui::averageCharWidth(c.advance), c.width) << c.advance;
}

TEST(DialogUnits, TemplateSizeAndLookups) {
  ui::DialogTemplate templ;
  templ.cx = 305;
  templ.cy = 111;
  templ.controls = {
      {1, ui::ControlKind::DefaultPushButton, u"OK", {0, 0, 10, 10}},
      {10, ui::ControlKind::RadioButton, u"a", {0, 0, 10, 10}, ui::c_ctlGroupStart},
      {11, ui::ControlKind::RadioButton, u"b", {0, 0, 10, 10}},
      {12, ui::ControlKind::RadioButton, u"c", {0, 0, 10, 10}, ui::c_ctlGroupStart},
      {13, ui::ControlKind::CheckBox, u"d", {0, 0, 10, 10}},
      {14, ui::ControlKind::RadioButton, u"e", {0, 0, 10, 10}},
  };
  // 305 * 6 / 4 = 457.5 becomes 458, and 111 * 13 / 8 = 180.375 becomes 180.
  EXPECT_EQ(ui::dialogSizeToPixels(templ, {6, 13}), (ui::Size{458, 180}));
  EXPECT_EQ(templ.defaultButtonId(), 1);
  EXPECT_EQ(templ.findControl(13)->kind, ui::ControlKind::CheckBox);
  EXPECT_EQ(templ.findControl(99), nullptr);
  // A group ends before the next group start.
  EXPECT_EQ(templ.radioGroup(11), (std::vector<int>{10, 11}));
  EXPECT_EQ(templ.radioGroup(12), (std::vector<int>{12}));
  // The check box before 14 also separates groups.
  EXPECT_EQ(templ.radioGroup(14), (std::vector<int>{14}));
  EXPECT_TRUE(templ.radioGroup(13).empty());
  ui::DialogTemplate noDefault;
  EXPECT_EQ(noDefault.defaultButtonId(), 1);
}

}  // namespace
