// The lock screen's hold on the keyboard and pointer on a real X server: taken,
// refused while another program has them and taken on the next raise, passed
// to the question window and back.

// Google Test goes first: Xlib macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>

#include "qt_desktop_fixture.h"
#include "ui/desktop_services.h"
#include "ui/message_box.h"

namespace x11test {
namespace {

// Shows dialogs with the keyboard grab style on a real X server and checks who holds the keyboard
// and pointer, both by the back end's own account and by a second client's attempts to grab them.
// showLockScreen() puts up the full-size window, held() waits for both views to agree, and raise()
// repeats the periodic call that also retries a missing grab. The tests then let another program,
// a question window, a message box or a popup menu take the grabs and check that the lock screen
// gets them back.
const ui::DialogTemplate c_lockTemplate{960, u"", 146, 54, u"宋体", 9, ui::c_styleKeyboardGrab, {}};
const ui::DialogTemplate c_questionTemplate{
    961,
    u"",
    215,
    89,
    u"宋体",
    9,
    ui::c_styleThinBorder | ui::c_styleKeyboardGrab,
    {
        {1001, ui::ControlKind::Edit, u"", {63, 30, 88, 16}, ui::c_ctlBorder},
        {1, ui::ControlKind::DefaultPushButton, u"OK", {48, 57, 50, 14}},
        {2, ui::ControlKind::PushButton, u"Cancel", {127, 57, 50, 14}},
    }};
constexpr int c_hotkey = 8;

class GrabTest : public QtDesktopTest {
 protected:
  // A failed ASSERT here leaves this helper but not the calling test. The window is placed before
  // it is shown, so it already has the full screen's size when it appears.
  void showLockScreen(ui::Dialog& lock) {
    ASSERT_TRUE(lock.create());
    lock.registerHotkey(c_hotkey, ui::c_modControl | ui::c_modAlt, 'U');
    Display* d = m_probe.display();
    lock.setPos(ui::ZOrder::Topmost, 0, 0, DisplayWidth(d, DefaultScreen(d)),
                DisplayHeight(d, DefaultScreen(d)), 0);
    lock.show(ui::ShowMode::Show);
  }
  // Raised as the lock screen's tick raises it.
  static void raise(ui::Dialog& dialog) {
    // The flags make the zero position and size count for nothing; only the stacking changes.
    dialog.setPos(ui::ZOrder::Topmost, 0, 0, 0, 0, ui::c_posNoMove | ui::c_posNoSize);
  }
  bool held() {
    // isHeld() comes first so that the probe tries only once our side claims success. A probe that
    // briefly got a free grab could itself cause ours to be refused.
    return pumpUntil([&] { return qtBackend().grabs().isHeld() && keyboardTaken() && pointerTaken(); });
  }

  NotingDialog m_lock{c_lockTemplate};
};

TEST_F(GrabTest, TheLockScreenHoldsKeyboardAndPointerAndKeysThatWouldCloseItDoNothing) {
  showLockScreen(m_lock);
  ASSERT_TRUE(held());
  // Five presses but three notes: alt+F4 and alt+Tab must leave no trace. The hotkey goes last, so
  // its note shows that the earlier keys have been dealt with.
  for (const char* keys : {"Return", "Escape", "alt+F4", "alt+Tab", "ctrl+alt+u"}) xdotool({"key", keys});
  ASSERT_TRUE(pumpUntil([&] { return m_lock.notes.size() == 3; })) << m_lock.notes.size();
  // Enter and Escape are the lock screen's own OK and Cancel, which do nothing.
  EXPECT_EQ(m_lock.notes, (std::vector<std::string>{"ok", "cancel", "hotkey 8"}));
  EXPECT_TRUE(m_lock.isVisible());
  EXPECT_TRUE(held());
}

TEST_F(GrabTest, AGrabAnotherProgramHoldsIsTakenOnTheNextRaise) {
  const struct {
    const char* what;
    bool (DesktopProbe::*grab)() const;
  } others[] = {{"keyboard", &DesktopProbe::grabKeyboard}, {"pointer", &DesktopProbe::grabPointer}};
  for (const auto& other : others) {
    // A new lock screen for each row, so that its first attempt, on being shown, meets the other
    // program's grab.
    NotingDialog lock(c_lockTemplate);
    ASSERT_TRUE((m_probe.*other.grab)()) << other.what;
    showLockScreen(lock);
    pumpFor(300);
    EXPECT_FALSE(qtBackend().grabs().isHeld()) << other.what;
    // The holder is the window entitled to the grabs, and it is set even while the server refuses
    // them; isHeld() tells whether they were granted.
    EXPECT_EQ(qtBackend().grabs().holder(), widgetOf(lock)) << other.what;
    m_probe.ungrab();
    raise(lock);
    EXPECT_TRUE(held()) << other.what;
    // Must go before the next row, where the probe's own grab would otherwise be refused.
    lock.destroy();
    EXPECT_TRUE(pumpUntil([&] { return !keyboardTaken() && !pointerTaken(); })) << other.what;
  }
}

TEST_F(GrabTest, TheQuestionWindowTakesBothGrabsAndTheLockScreenTakesThemBack) {
  showLockScreen(m_lock);
  ASSERT_TRUE(held());
  NotingDialog question(c_questionTemplate);
  ASSERT_TRUE(question.create(&m_lock));
  question.setPos(ui::ZOrder::Topmost, 300, 200, 0, 0, ui::c_posNoSize);
  question.show(ui::ShowMode::Show);
  ui::qt::DialogWidget* widget = widgetOf(question);
  ASSERT_TRUE(
      pumpUntil([&] { return qtBackend().grabs().holder() == widget && qtBackend().grabs().isHeld(); }));
  // Both windows are raised in turn, as periodic ticks would do it. Neither call may move the
  // grabs, or the typing below would miss the field.
  raise(m_lock);
  raise(question);

  xdotool({"type", "42"});
  xdotool({"key", "BackSpace"});
  EXPECT_TRUE(pumpUntil([&] { return question.itemText(1001) == u"4"; })) << "typed into the field";
  xdotool({"key", "ctrl+alt+u"});  // the lock screen's hotkey does not reach it meanwhile
  xdotool({"key", "Return"});      // the field passes it on: the default button
  QWidget* cancel = widget->control(ui::c_idCancel);
  // xdotool moves the pointer in root coordinates, so the button's centre is mapped to the screen.
  // The click tests the pointer's side, as Return tested the keyboard's.
  const QPoint centre = cancel->mapToGlobal(cancel->rect().center());
  xdotool({"mousemove", std::to_string(centre.x()), std::to_string(centre.y()), "click", "1"});
  EXPECT_TRUE(pumpUntil([&] {
    return question.notes == std::vector<std::string>{"ok", "cancel"};
  })) << question.notes.size()
      << " notes";
  EXPECT_TRUE(m_lock.notes.empty());

  question.destroy();
  // The holder changes within destroy(), while the server's grant may take a moment and is
  // awaited.
  EXPECT_EQ(qtBackend().grabs().holder(), widgetOf(m_lock));
  EXPECT_TRUE(held()) << "the lock screen holds both again";
  xdotool({"key", "ctrl+alt+u"});
  EXPECT_TRUE(pumpUntil([&] { return m_lock.notes == std::vector<std::string>{"hotkey 8"}; }));
}

// The child of the root that holds the window: its frame, or itself when unmanaged.
Window topLevelOf(Display* display, Window window) {
  // Climbs until the parent is the root. With root > frame > client, the first pass moves to the
  // frame and the second returns it; an unmanaged window is returned on the first pass. XQueryTree
  // allocates the child list on each pass, so it is freed though unused.
  for (;;) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return None;
    if (children) XFree(children);
    if (parent == root) return window;
    window = parent;
  }
}

QMessageBox* shownMessageBox() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(window);
    if (box != nullptr && box->isVisible()) return box;
  }
  return nullptr;
}

TEST_F(GrabTest, AMessageBoxOfTheLockScreenTakesBothGrabsAndGivesThemBack) {
  showLockScreen(m_lock);
  ASSERT_TRUE(held());
  const struct {
    const char* key;
    int answer;
  } cases[] = {{"Return", ui::c_idOk}, {"Escape", ui::c_idCancel}};
  for (const auto& c : cases) {
    // Runs inside the box's own loop.
    QTimer::singleShot(0, [&] {
      EXPECT_TRUE(pumpUntil([&] {
        QMessageBox* box = shownMessageBox();
        return box != nullptr && qtBackend().grabs().holder() == box && held();
      })) << "the box holds both while it runs";
      // Lists the root's children from bottom to top, so a larger index means nearer the viewer.
      // Managed windows sit inside frames, which is why level() looks up the top-level ancestor.
      const std::vector<Window> stacking = m_probe.rootStacking();
      const auto level = [&](const QWidget* w) {
        return std::find(stacking.begin(), stacking.end(),
                         topLevelOf(m_probe.display(), static_cast<Window>(w->winId()))) -
               stacking.begin();
      };
      if (QMessageBox* box = shownMessageBox()) {
        EXPECT_GT(level(box), level(widgetOf(m_lock))) << "seen above the lock screen";
      }
      xdotool({"key", c.key});
      // messageBox() below blocks until the box closes. If the key does not get there, the box is
      // rejected by hand so that the test fails and does not hang.
      if (!pumpUntil([] { return shownMessageBox() == nullptr; }, 3000)) {
        ADD_FAILURE() << c.key << " did not reach the box";
        shownMessageBox()->reject();
      }
    });
    EXPECT_EQ(ui::messageBox(&m_lock, u"Save the settings?", u"", ui::c_mbOkCancel | ui::c_mbIconQuestion),
              c.answer)
        << c.key;
    EXPECT_EQ(qtBackend().grabs().holder(), widgetOf(m_lock)) << c.key;
    EXPECT_TRUE(held()) << "the lock screen holds both again after " << c.key;
  }
  EXPECT_TRUE(m_lock.notes.empty()) << "the keys were the box's, not the lock screen's";
}

TEST_F(GrabTest, AGrabAPopupMenuOfOursReleasedIsTakenOnTheNextRaise) {
  showLockScreen(m_lock);
  ASSERT_TRUE(held());
  {
    // A menu takes the grabs while it is open and lets them go when it closes (the tray's menu, an edit
    // field's).
    QMenu menu;
    menu.addAction(QStringLiteral("item"));
    menu.popup(QPoint(200, 200));
    ASSERT_TRUE(pumpUntil([&] { return QApplication::activePopupWidget() == &menu; }));
    raise(m_lock);  // the menu keeps them meanwhile
    pumpFor(100);
    EXPECT_EQ(QApplication::activePopupWidget(), &menu);
    menu.close();
  }
  // Proves that the hold was really lost with the menu. Otherwise the final check could pass on a
  // grab that had been there all along.
  ASSERT_TRUE(pumpUntil([&] { return !keyboardTaken(); })) << "the menu did not let go";
  raise(m_lock);
  EXPECT_TRUE(held());
}

TEST_F(GrabTest, BothGrabsEndWithTheLastGrabbingWindow) {
  showLockScreen(m_lock);
  ASSERT_TRUE(held());
  m_lock.destroy();
  EXPECT_EQ(qtBackend().grabs().holder(), nullptr);
  EXPECT_TRUE(pumpUntil([&] { return !keyboardTaken() && !pointerTaken(); }));
}

}  // namespace
}  // namespace x11test
