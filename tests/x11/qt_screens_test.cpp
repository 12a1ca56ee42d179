// The lock screen and the reminder among the desktop's monitors and other
// programs' windows: the snapshot of the whole desktop, a window covering every
// monitor, staying on top, and a reminder that never takes the focus.

// Google Test goes first: Xlib macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include "qt_desktop_fixture.h"
#include "qt_painter.h"

namespace x11test {
namespace {

// Sets up monitor layouts and competing windows on the X server, then checks where the lock screen
// and the reminder end up. Geometry, stacking order and input focus are read back through the
// probe, so the results are the server's and not Qt's. The snapshot test goes through
// useMonitors(), which waits for Qt's list of screens to catch up; the covering test sets the
// monitors directly and positions the window from the same rectangles. Stacking tests raise the
// window with a setPos() that neither moves nor resizes it.
const ui::DialogTemplate c_lockTemplate{970, u"", 146, 54, u"宋体", 9, ui::c_styleKeyboardGrab, {}};
const ui::DialogTemplate c_reminderTemplate{
    971, u"", 51, 24, u"MS Shell Dlg", 8, ui::c_styleVisible | ui::c_styleTopmost | ui::c_styleNoActivate,
    {}};

// Needs at least one rectangle, because it starts from the first. For {200,100,1000,700},
// {0,0,200,150} and {1000,0,1280,800} the result is {0,0,1280,800}.
ui::Rect boundingRect(const std::vector<ui::Rect>& rects) {
  ui::Rect result = rects.front();
  for (const ui::Rect& r : rects) {
    result = ui::Rect{std::min(result.left, r.left), std::min(result.top, r.top),
                      std::max(result.right, r.right), std::max(result.bottom, r.bottom)};
  }
  return result;
}

class DesktopCoverTest : public QtDesktopTest {
 protected:
  // Monitors are the server's state and outlast the test, so they are reset here, which also runs
  // after a failed assertion.
  void TearDown() override { m_probe.setMonitors({}); }
  // Sets the monitors and waits until Qt has heard of them.
  void useMonitors(const std::vector<ui::Rect>& monitors) {
    ASSERT_TRUE(m_probe.setMonitors(monitors));
    ASSERT_TRUE(pumpUntil([&] {
      const QList<QScreen*> screens = QGuiApplication::screens();
      // The equal count rules out leftover screens, and the loop then looks for each wanted
      // rectangle in whatever order Qt lists them.
      if (screens.size() != static_cast<qsizetype>(monitors.size())) return false;
      for (const ui::Rect& m : monitors) {
        const QRect wanted(m.left, m.top, m.width(), m.height());
        if (std::none_of(screens.begin(), screens.end(), [&](QScreen* s) { return s->geometry() == wanted; }))
          return false;
      }
      return true;
    })) << "Qt does not see the monitors: "
        << [] {
             // Evaluated only when the assertion fails, so it describes the screens as they were
             // once the wait had run out.
             std::string seen;
             for (QScreen* s : QGuiApplication::screens()) {
               const QRect g = s->geometry();
               seen += std::to_string(g.x()) + "," + std::to_string(g.y()) + " " + std::to_string(g.width()) +
                       "x" + std::to_string(g.height()) + "; ";
             }
             return seen;
           }();
  }
  ui::Rect windowRectOf(const ui::Dialog& dialog) const {
    const Window w = static_cast<Window>(widgetOf(dialog)->winId());
    XWindowAttributes a{};
    XGetWindowAttributes(m_probe.display(), w, &a);
    // The x and y in the attributes are relative to the parent, which may be the window manager's
    // frame. The position is therefore asked for in root coordinates, and the attributes supply
    // only the size.
    const std::pair<int, int> at = m_probe.rootPosition(w);
    return ui::Rect{at.first, at.second, at.first + a.width, at.second + a.height};
  }
};

TEST_F(DesktopCoverTest, TheSnapshotIsTheWholeDesktopWithItsTopLeftAtPixelZero) {
  const std::vector<ui::Rect> monitors{{100, 50, 700, 450}, {700, 100, 1000, 400}};
  useMonitors(monitors);
  // A mark at each monitor's top-left corner, and one in the gap beside the second, which no monitor shows.
  const Window red = m_probe.createColouredWindow({100, 50, 120, 70}, 0xff0000);
  const Window green = m_probe.createColouredWindow({700, 100, 720, 120}, 0x00ff00);
  const Window blue = m_probe.createColouredWindow({740, 60, 760, 80}, 0x0000ff);
  const std::unique_ptr<ui::Bitmap> snapshot = ui::grabDesktop();
  ASSERT_NE(snapshot, nullptr);
  // The two monitors together span 100 to 1000 across and 50 to 450 down, hence 900 by 400.
  EXPECT_EQ(snapshot->size().cx, 900);
  EXPECT_EQ(snapshot->size().cy, 400);
  const QImage image = dynamic_cast<const ui::qt::QtBitmap&>(*snapshot).pixmap().toImage();
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
  // Root coordinates less the desktop's top-left corner: the green mark at 700,100 lands at
  // 700-100, 100-50.
  EXPECT_EQ(image.pixelColor(600, 50), QColor(Qt::green));
  // Pixel 650,15 is root 750,65, inside the blue window. It must still come out black, since no
  // monitor shows that spot.
  EXPECT_EQ(image.pixelColor(650, 15), QColor(Qt::black)) << "between the monitors";
  for (Window w : {red, green, blue}) m_probe.destroyWindow(w);
}

TEST_F(DesktopCoverTest, TheLockScreenCoversEveryMonitorAndFollowsTheirChanges) {
  NotingDialog lock(c_lockTemplate);
  ASSERT_TRUE(lock.create());
  const std::vector<std::vector<ui::Rect>> layouts{
      {{0, 0, 800, 600}, {800, 100, 1280, 460}},
      {{0, 0, 640, 400}},
      {{200, 100, 1000, 700}, {0, 0, 200, 150}, {1000, 0, 1280, 800}},
  };
  for (const std::vector<ui::Rect>& monitors : layouts) {
    // What Qt makes of monitors changed under Xvfb lags behind; the lock screen
    // goes by the desktop services' view, which is the server's.
    ASSERT_TRUE(m_probe.setMonitors(monitors));
    const ui::Rect desktop = boundingRect(monitors);
    // The first layout gives {0,0,1280,600} and the second {0,0,640,400}, so the same window has
    // to shrink as well as grow.
    lock.setPos(ui::ZOrder::Topmost, desktop.left, desktop.top, desktop.width(), desktop.height(), 0);
    // Shown once, for the first layout; after that a visible window has to follow the changes.
    if (!lock.isVisible()) lock.show(ui::ShowMode::Show);
    EXPECT_TRUE(pumpUntil([&] { return windowRectOf(lock) == desktop; }))
        << monitors.size() << " monitors: at " << windowRectOf(lock).left << "," << windowRectOf(lock).top
        << " " << windowRectOf(lock).width() << "x" << windowRectOf(lock).height();
  }
}

TEST_F(DesktopCoverTest, TheLockScreenIsRaisedAboveAFullScreenProgramAndPopups) {
  NotingDialog lock(c_lockTemplate);
  ASSERT_TRUE(lock.create());
  lock.setPos(ui::ZOrder::Topmost, 0, 0, 1280, 800, 0);
  lock.show(ui::ShowMode::Show);
  const Window lockWindow = static_cast<Window>(widgetOf(lock)->winId());
  ASSERT_TRUE(pumpUntil([&] { return m_probe.isViewable(lockWindow); }));
  ChildProcess xterm({"xterm", "-fullscreen", "-T", "Full screen"});
  const Window full = m_probe.waitForClient("Full screen", xterm.pid());
  ASSERT_NE(full, None);
  m_probe.activate(full);
  DesktopProbe::WindowSpec popup;
  // The window manager does not manage override-redirect windows and so will not keep this one
  // below the lock screen, which has to raise itself above it.
  popup.overrideRedirect = true;
  popup.netWmName = "notification";
  const Window notice = m_probe.createWindow(popup);
  // The last entry is the topmost window. If the lock screen were already there, the raise below
  // would prove nothing.
  ASSERT_NE(m_probe.rootStacking().back(), lockWindow) << "nothing to raise it above";
  // The lock screen's tick.
  lock.setPos(ui::ZOrder::Topmost, 0, 0, 0, 0, ui::c_posNoMove | ui::c_posNoSize);
  EXPECT_TRUE(pumpUntil([&] { return m_probe.rootStacking().back() == lockWindow; }));
  // Covering the program must not cost it its full-screen state.
  EXPECT_TRUE(pumpUntil([&] { return m_probe.hasNetWmState(full, "_NET_WM_STATE_FULLSCREEN"); }));
  m_probe.destroyWindow(notice);
}

TEST_F(DesktopCoverTest, TheReminderStaysOnTopWithoutTakingTheFocus) {
  ChildProcess xterm({"xterm", "-T", "Typing here", "-geometry", "40x10+30+30"});
  const Window typing = m_probe.waitForClient("Typing here", xterm.pid());
  ASSERT_NE(typing, None);
  m_probe.activate(typing);
  // None of our dialogs exists yet, so this wait does not need Qt's event loop.
  ASSERT_TRUE(waitUntil([&] { return m_probe.inputFocus() == typing; }));

  NotingDialog reminder(c_reminderTemplate);
  ASSERT_TRUE(reminder.create());
  const ui::Rect client = reminder.clientRect();
  // Puts the window in the bottom right corner of a 1280 by 800 screen. No flag against activation
  // is passed here, so the template's style alone has to keep the focus away.
  reminder.setPos(ui::ZOrder::Topmost, 1280 - client.width(), 800 - client.height(), client.width(),
                  client.height(), 0);
  ASSERT_TRUE(reminder.isVisible());
  const Window corner = static_cast<Window>(widgetOf(reminder)->winId());
  for (int tick = 0; tick < 3; ++tick) {
    m_probe.activate(typing);  // the user goes on working, and the window comes to the front
    pumpFor(200);
    reminder.setPos(ui::ZOrder::Topmost, 0, 0, 0, 0, ui::c_posNoMove | ui::c_posNoSize | ui::c_posNoActivate);
    // An explicit request for the foreground is the hardest case, so it comes after two plain
    // ticks have passed.
    if (tick == 2) reminder.setForeground();  // brought up, still without the keyboard
    EXPECT_TRUE(pumpUntil([&] { return m_probe.rootStacking().back() == corner; })) << "tick " << tick;
    // Read after the wait for the stacking, so the focus is checked once the raise has taken
    // effect.
    EXPECT_EQ(m_probe.inputFocus(), typing) << "tick " << tick;
  }
  EXPECT_EQ(QGuiApplication::focusWindow(), nullptr);
  xdotool({"key", "Return"});
  // Leaves time for a misdirected Return to arrive, since an empty list right after the press
  // would say little.
  pumpFor(200);
  EXPECT_TRUE(reminder.notes.empty()) << "keys go to the program being used";
}

}  // namespace
}  // namespace x11test
