// The rest screen's paint as the user sees it, read back from the screen:
// home mode a black background with the red countdown centred; company mode
// the frozen desktop (a snapshot taken before) with the countdown in its corner.
#include <gtest/gtest.h>

#include <memory>

#include "gdi_painter.h"
#include "resources/rest_window_resources.h"
#include "rest_window_look.h"
#include "statisticsdlg.h"
#include "support/chart_picture.h"
#include "win32_test_support.h"

namespace {

using win32test::backend;

constexpr ui::Color c_green{16, 128, 64};

// The lock screen's look, drawn by the program's own code: a background, then
// the red 20-point countdown, centred (home mode) or in the bottom-right corner.
class RestScreen : public ui::Dialog {
 public:
  // snapshot: the desktop to show (company mode), or null (home mode).
  explicit RestScreen(const ui::Bitmap* snapshot)
      : Dialog(resources::lockScreenTemplate()), m_snapshot(snapshot) {}
  // Where the text is to be, in client pixels, worked out from its extent.
  ui::Rect textBox;

 protected:
  bool onEraseBackground(ui::Painter& painter) override {
    if (m_snapshot != nullptr) {
      painter.drawBitmap(*m_snapshot, painter.clientRect());
    } else {
      painter.fillRect(painter.clientRect(), ui::c_black);
    }
    return true;
  }
  void onPaint(ui::Painter& painter) override {
    painter.setFont(countdownFont());
    const ui::Size size = painter.textExtent(u"15");
    const ui::Rect client = painter.clientRect();
    const ui::Point at = m_snapshot == nullptr
                             ? ui::Point{(client.width() - size.cx) / 2, (client.height() - size.cy) / 2}
                             : ui::Point{client.right - size.cx - 10, client.bottom - size.cy - 10};
    textBox = ui::Rect{at.x, at.y, at.x + size.cx, at.y + size.cy};
    drawCountdown(painter, countdownFont(), u"15", client,
                  m_snapshot == nullptr ? CountdownPlace::c_centre : CountdownPlace::c_bottomRight);
  }

 private:
  const ui::Bitmap* m_snapshot;
};

// A plain window of one colour on the desktop.
class Block : public ui::Dialog {
 public:
  Block() : Dialog(resources::lockScreenTemplate()) {}

 protected:
  bool onEraseBackground(ui::Painter& painter) override {
    painter.fillRect(painter.clientRect(), c_green);
    return true;
  }
};

constexpr ui::Rect c_area{100, 100, 500, 300};

void showAt(ui::Dialog& dialog, const ui::Rect& area) {
  ASSERT_TRUE(dialog.create());
  dialog.setPos(ui::ZOrder::Topmost, area.left, area.top, area.width(), area.height(), 0);
  dialog.show(ui::ShowMode::Show);
  dialog.updateWindow();
  win32test::drainLoop();
}

// Counts the pixels of the client area (in screen pixels at `origin`) by colour class.
struct Census {
  int red = 0;
  int redOutsideText = 0;
  int background = 0;
  int other = 0;
};

Census census(const ui::win32::GdiBitmap& screen, HWND window, const ui::Rect& textBox,
              ui::Color background) {
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  RECT client;
  GetClientRect(window, &client);
  Census result;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      const ui::Color pixel = screen.pixel(origin.x + x, origin.y + y);
      const bool inText = x >= textBox.left && x < textBox.right && y >= textBox.top && y < textBox.bottom;
      if (pixel == background) {
        ++result.background;
      } else if (pixel.red > 128 && pixel.green < 96 && pixel.blue < 96) {
        ++result.red;
        if (!inText) ++result.redOutsideText;
      } else if (!inText) {
        ++result.other;  // anti-aliased edges of the digits stay inside their box
      }
    }
  }
  return result;
}

std::unique_ptr<ui::win32::GdiBitmap> grabScreen() {
  std::unique_ptr<ui::Bitmap> grabbed = backend().grabDesktop();
  return std::unique_ptr<ui::win32::GdiBitmap>(dynamic_cast<ui::win32::GdiBitmap*>(grabbed.release()));
}

// Counts its erase and paint calls.
class PaintCounter : public ui::Dialog {
 public:
  PaintCounter() : Dialog(resources::lockScreenTemplate()) {}
  int erased = 0;
  int painted = 0;

 protected:
  bool onEraseBackground(ui::Painter& painter) override {
    ++erased;
    painter.fillRect(painter.clientRect(), ui::c_black);
    return true;
  }
  void onPaint(ui::Painter&) override { ++painted; }
};

TEST(Win32Paint, InvalidateAsksForThePaintAndUpdateDrawsItNow) {
  PaintCounter dlg;
  showAt(dlg, c_area);
  EXPECT_EQ(dlg.erased, 1) << "the first paint erases";
  EXPECT_EQ(dlg.painted, 1);
  const struct {
    bool erase;
    int erased, painted;
  } cases[] = {{true, 2, 2}, {false, 2, 3}, {true, 3, 4}};
  for (const auto& c : cases) {
    dlg.invalidate(c.erase);
    dlg.updateWindow();  // at once, without the loop
    EXPECT_EQ(dlg.erased, c.erased) << c.erase;
    EXPECT_EQ(dlg.painted, c.painted) << c.erase;
  }
  dlg.updateWindow();
  EXPECT_EQ(dlg.painted, 4) << "nothing invalid, nothing drawn";
}

TEST(Win32Paint, TheGrabIsThePrimaryScreen) {
  const std::unique_ptr<ui::win32::GdiBitmap> screen = grabScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->size(), (ui::Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
}

TEST(Win32Paint, HomeModeIsBlackWithTheRedCountdownCentred) {
  RestScreen rest(nullptr);
  showAt(rest, c_area);
  const std::unique_ptr<ui::win32::GdiBitmap> screen = grabScreen();
  ASSERT_NE(screen, nullptr);
  const Census seen = census(*screen, win32test::handleOf(rest), rest.textBox, ui::c_black);
  EXPECT_GT(seen.red, 100) << "the digits are drawn";
  EXPECT_EQ(seen.redOutsideText, 0);
  EXPECT_EQ(seen.other, 0);
  // 20 points as a character height in pixels, without the leading above it.
  HDC screenDc = GetDC(nullptr);
  const int points = MulDiv(200, GetDeviceCaps(screenDc, LOGPIXELSY), 720);
  ReleaseDC(nullptr, screenDc);
  EXPECT_GE(rest.textBox.height(), points);
  EXPECT_LT(rest.textBox.height(), points * 3 / 2);
}

TEST(Win32Paint, CompanyModeShowsTheDesktopAsItWasWithTheCountdown) {
  std::unique_ptr<ui::win32::GdiBitmap> snapshot;
  {
    Block block;
    showAt(block, c_area);
    snapshot = grabScreen();
  }  // the green window is gone: only the snapshot still has it
  win32test::drainLoop();
  ASSERT_NE(snapshot, nullptr);
  RestScreen rest(snapshot.get());
  const ui::Size screenSize = snapshot->size();
  showAt(rest, ui::Rect{0, 0, screenSize.cx, screenSize.cy});
  const std::unique_ptr<ui::win32::GdiBitmap> screen = grabScreen();
  ASSERT_NE(screen, nullptr);
  POINT origin{0, 0};
  ClientToScreen(win32test::handleOf(rest), &origin);
  const ui::Rect client = rest.clientRect();
  const ui::Rect& text = rest.textBox;
  int differing = 0;
  int green = 0;
  int red = 0;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      const ui::Color shown = screen->pixel(origin.x + x, origin.y + y);
      if (x >= text.left && x < text.right && y >= text.top && y < text.bottom) {
        if (shown.red > 128 && shown.green < 96 && shown.blue < 96) ++red;
        continue;
      }
      // Each client pixel shows the snapshot's pixel of the same coordinates.
      if (!(shown == snapshot->pixel(x, y))) ++differing;
      if (shown == c_green) ++green;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(green, c_area.width() * c_area.height() / 2) << "the window that was there is seen";
  EXPECT_GT(red, 100) << "the digits are drawn";
}

// The statistics window's chart read back from the screen.
TEST(Win32Paint, TheStatisticsChartStandsTheBarsOfTheFiguresInThePlot) {
  CStatisticsDlg dlg(charttest::sampleFigures());
  // At its own size: a window made larger repaints only what it gained.
  ASSERT_TRUE(dlg.create());
  dlg.setPos(ui::ZOrder::Topmost, 40, 40, 0, 0, ui::c_posNoSize);
  dlg.show(ui::ShowMode::Show);
  dlg.updateWindow();
  win32test::drainLoop();
  const std::unique_ptr<ui::win32::GdiBitmap> screen = grabScreen();
  ASSERT_NE(screen, nullptr);
  POINT origin{0, 0};
  ClientToScreen(win32test::handleOf(dlg), &origin);
  const ui::Rect client = dlg.clientRect();
  charttest::expectSampleChart(charttest::readChart(client.width(), client.height(), [&](int x, int y) {
    return screen->pixel(origin.x + x, origin.y + y);
  }));
}

}  // namespace
