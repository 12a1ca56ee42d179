/*
 * Tests dialogs, their messages and the application loop without a real window system. A
 * FakeBackend stands in for the windows and records each operation under the template's id, or
 * under "app" for the loop, while NoteDialog records which handlers ran; the tests compare both
 * lists. Posted messages wait until runPending delivers them, and timers fire on advanceTick, so
 * the test decides when things happen. The backend is constructed before the dialogs and
 * applications that use it, and is therefore destroyed after them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_backend.h"
#include "fake_desktop.h"
#include "ui/application.h"
#include "ui/dialog.h"
#include "ui/painter.h"

namespace {

using ui::fake::FakeBackend;
using Ops = std::vector<std::string>;

const ui::DialogTemplate& plainTemplate() {
  // The id 700 is the key under which the tests look up this dialog's operations. The style lacks
  // the visible flag, so create() alone does not show the window, and control 1000 is neither OK
  // nor Cancel, so a click on it ends up in onCommand.
  static const ui::DialogTemplate templ{700,
                                        u"Plain",
                                        100,
                                        50,
                                        u"MS Shell Dlg",
                                        8,
                                        ui::c_styleCaption | ui::c_styleSysMenu | ui::c_styleMinimizeBox,
                                        {
                                            {1, ui::ControlKind::DefaultPushButton, u"OK", {10, 30, 30, 14}},
                                            {2, ui::ControlKind::PushButton, u"Cancel", {50, 30, 30, 14}},
                                            {1000, ui::ControlKind::Label, u"", {10, 10, 80, 8}},
                                        }};
  return templ;
}

// Notes every handler call in a list the test reads.
class NoteDialog : public ui::Dialog {
 public:
  explicit NoteDialog(const ui::DialogTemplate& templ = plainTemplate()) : Dialog(templ) {}
  Ops notes;
  // When set, OK is noted but not passed to the base class, so the dialog stays open.
  bool quietOk = false;

 protected:
  bool onInitDialog() override {
    // The handlers that call the base class write their note first, so whatever the base class
    // triggers is listed after its cause.
    notes.push_back("init");
    return Dialog::onInitDialog();
  }
  void onOK() override {
    notes.push_back("ok");
    if (!quietOk) Dialog::onOK();
  }
  void onCancel() override {
    notes.push_back("cancel");
    Dialog::onCancel();
  }
  void onClose() override {
    notes.push_back("close");
    Dialog::onClose();
  }
  void onCommand(int id) override { notes.push_back("command " + std::to_string(id)); }
  void onSysCommand(uintc id) override {
    notes.push_back("sys " + std::to_string(id));
    Dialog::onSysCommand(id);
  }
  void onTimer(int id) override { notes.push_back("timer " + std::to_string(id)); }
  void onHotkey(int id) override { notes.push_back("hotkey " + std::to_string(id)); }
  void onDestroy() override { notes.push_back("destroy"); }
  void onAppMessage(uintc message, std::uintptr_t wparam, std::intptr_t lparam) override {
    notes.push_back("app " + std::to_string(message) + " " + std::to_string(wparam) + " " +
                    std::to_string(lparam));
  }
};

TEST(Dialog, ModelessCreateRunsInitAndShowsOnlyWhenTheTemplateSaysVisible) {
  FakeBackend fake;
  NoteDialog hidden;
  ASSERT_TRUE(hidden.create());
  EXPECT_EQ(hidden.notes, Ops{"init"});
  EXPECT_FALSE(hidden.isVisible());
  // The object already has a window, so a second create() is refused.
  EXPECT_FALSE(hidden.create()) << "a second window for the same dialog";

  ui::DialogTemplate visibleTemplate = plainTemplate();
  // A separate id keeps this window's operations apart from those of the hidden dialog.
  visibleTemplate.id = 701;
  visibleTemplate.style |= ui::c_styleVisible;
  NoteDialog shown(visibleTemplate);
  ASSERT_TRUE(shown.create(&hidden));
  EXPECT_TRUE(shown.isVisible());
  EXPECT_EQ(fake.ops("701"), (Ops{"create(owner=700)", "show(show)"}));
  EXPECT_EQ(shown.owner(), &hidden);
  // Client size from dialog units with the fake's 2 x 2 pixels per unit.
  EXPECT_EQ(shown.clientRect(), (ui::Rect{0, 0, 200, 100}));
}

TEST(Dialog, CommandsReachTheirHandlers) {
  const struct {
    const char* action;
    Ops notes;
    bool visibleAfter;
  } cases[] = {
      {"click 1", {"ok"}, false},  // default OK: data exchange, then the modeless window hides
      {"click 2", {"cancel"}, false},    {"click 1000", {"command 1000"}, true}, {"Enter", {"ok"}, false},
      {"Escape", {"cancel"}, false},     {"close", {"close", "cancel"}, false},  // the close box posts Cancel
      {"minimise", {"sys 61472"}, true},
  };
  for (const auto& c : cases) {
    FakeBackend fake;
    NoteDialog dlg;
    ASSERT_TRUE(dlg.create());
    // The template starts hidden; without this call a dialog that ought to hide itself would pass
    // the visibility check anyway.
    dlg.show(ui::ShowMode::Show);
    // Removes the "init" note, so only the action's own handlers are compared.
    dlg.notes.clear();
    const std::string action = c.action;
    if (action == "click 1") fake.click(dlg, 1);
    if (action == "click 2") fake.click(dlg, 2);
    if (action == "click 1000") fake.click(dlg, 1000);
    if (action == "Enter") fake.pressEnter(dlg);
    if (action == "Escape") fake.pressEscape(dlg);
    if (action == "close") fake.pressClose(dlg);
    if (action == "minimise") fake.chooseSystemCommand(dlg, ui::c_scMinimize);
    // The close box only posts its Cancel, so "cancel" would be missing from the notes without
    // this call.
    fake.runPending();
    EXPECT_EQ(dlg.notes, c.notes) << action;
    EXPECT_EQ(dlg.isVisible(), c.visibleAfter) << action;
    EXPECT_TRUE(dlg.isWindow()) << action << ": ending a modeless dialog only hides it";
  }
}

TEST(Dialog, MinimiseBoxMinimisesByDefault) {
  FakeBackend fake;
  NoteDialog dlg;
  ASSERT_TRUE(dlg.create());
  // The menu command 61472 arrives here as 61474 and still has to minimise the window.
  fake.chooseSystemCommand(dlg, ui::c_scMinimize | 0x2);  // the low bits are masked off
  EXPECT_TRUE(fake.state(dlg).minimized);
}

TEST(Dialog, ModalRunReturnsTheCommandThatEndedIt) {
  const struct {
    const char* action;
    int result;
  } cases[] = {{"click 1", ui::c_idOk},
               {"click 2", ui::c_idCancel},
               {"Escape", ui::c_idCancel},
               {"close", ui::c_idCancel},
               {"end 42", 42},
               {"nothing", ui::c_idCancel}};
  for (const auto& c : cases) {
    FakeBackend fake;
    NoteDialog dlg;
    const std::string action = c.action;
    // The script plays the user while doModal runs: it is registered for template 700 beforehand
    // and called with the open window.
    fake.onModal(700, [&](ui::fake::FakeWindow& window) {
      if (action == "click 1") window.click(1);
      if (action == "click 2") window.click(2);
      if (action == "Escape") window.pressEscape();
      if (action == "close") {
        window.pressClose();
        // Delivers the posted Cancel while the modal run is still going on.
        fake.runPending();
      }
      if (action == "end 42") dlg.endDialog(42);
    });
    EXPECT_EQ(dlg.doModal(), c.result) << action;
    EXPECT_FALSE(dlg.isWindow()) << action << ": the window goes before doModal returns";
    // The handler's note and the backend's record must both end with the destruction, so nothing
    // may reach the dialog after it.
    EXPECT_EQ(dlg.notes.back(), "destroy") << action;
    EXPECT_EQ(fake.ops("700").back(), "destroy") << action;
  }
}

TEST(Dialog, ModalOkThatFailsValidationKeepsTheDialogOpen) {
  FakeBackend fake;
  NoteDialog dlg;
  dlg.quietOk = true;  // an OK handler that does not end the dialog
  fake.onModal(700, [&](ui::fake::FakeWindow& window) {
    window.click(1);
    EXPECT_TRUE(dlg.isVisible());
    // The OK click left the dialog open, so a second action is needed to end the run, and its
    // Cancel is what doModal returns.
    window.click(2);
  });
  EXPECT_EQ(dlg.doModal(), ui::c_idCancel);
  EXPECT_EQ(dlg.notes, (Ops{"init", "ok", "cancel", "destroy"}));
}

TEST(Dialog, EndDialogDuringInitEndsTheModalRunAtOnce) {
  class EndsAtInit : public ui::Dialog {
   public:
    EndsAtInit() : Dialog(plainTemplate()) {}

   protected:
    bool onInitDialog() override {
      // Called before the modal loop has begun; the result 7 must be kept and the loop never
      // entered, which the zero count of "runModal" confirms.
      endDialog(7);
      return true;
    }
  };
  FakeBackend fake;
  EndsAtInit dlg;
  EXPECT_EQ(dlg.doModal(), 7);
  EXPECT_EQ(fake.count("700", "runModal"), 0);
}

TEST(Dialog, PostedMessagesArriveLaterInOrderAndNeverAfterDestroy) {
  FakeBackend fake;
  NoteDialog dlg;
  ASSERT_TRUE(dlg.create());
  dlg.notes.clear();
  // The higher number is posted first, so the expected list shows that delivery follows the order
  // of posting and not the message number. The notes give the full number: 32768 + 102 = 32870.
  EXPECT_TRUE(dlg.postMessage(ui::c_msgApp + 102, 0, 0));
  EXPECT_TRUE(dlg.postMessage(ui::c_msgApp + 101, 1, -2));
  EXPECT_TRUE(dlg.postMessage(ui::c_msgCommand, 32775));
  EXPECT_TRUE(dlg.notes.empty()) << "delivered during postMessage";
  EXPECT_EQ(fake.runPending(), 3);
  EXPECT_EQ(dlg.notes, (Ops{"app 32870 0 0", "app 32869 1 -2", "command 32775"}));

  dlg.notes.clear();
  // Left undelivered on purpose: the window it was meant for is destroyed before the queue runs,
  // and the next window belongs to the same object.
  dlg.postMessage(ui::c_msgApp + 102);
  dlg.destroy();
  ASSERT_TRUE(dlg.create());  // a new window of the same object must not get the old window's message
  fake.runPending();
  EXPECT_EQ(dlg.notes, (Ops{"destroy", "init"}));
  dlg.destroy();
  EXPECT_FALSE(dlg.postMessage(ui::c_msgApp)) << "posting to no window";

  auto gone = std::make_unique<NoteDialog>();
  gone->create();
  gone->postMessage(ui::c_msgClose);
  gone.reset();
  // The count covers messages taken from the queue, including one whose dialog no longer exists.
  EXPECT_EQ(fake.runPending(), 1) << "the message to a deleted dialog is dropped quietly";
}

TEST(Dialog, TimersFireWhenTheTestTicks) {
  FakeBackend fake;
  NoteDialog first;
  NoteDialog second;
  first.create();
  second.create();
  first.notes.clear();
  second.notes.clear();
  ASSERT_TRUE(first.setTimer(0, 1000));
  ASSERT_TRUE(second.setTimer(3, 250));
  // Set after timer 3 but expected before it: within one window the timers fire by ascending id.
  second.setTimer(1, 500);
  // One tick fires each running timer once, whatever its interval; those of 1000, 250 and 500 ms
  // all fire here.
  fake.advanceTick();
  EXPECT_EQ(first.notes, Ops{"timer 0"});
  EXPECT_EQ(second.notes, (Ops{"timer 1", "timer 3"}));
  second.killTimer(3);
  // Timer 1 is still set at this point and must lapse with the window, so the next tick adds
  // nothing but the first dialog's note.
  second.destroy();
  fake.advanceTick();
  EXPECT_EQ(first.notes, (Ops{"timer 0", "timer 0"}));
  EXPECT_EQ(second.notes, (Ops{"timer 1", "timer 3", "destroy"}));
  EXPECT_EQ(fake.tick(), 2);
  // Timer 9 was never set, so there is nothing to fire.
  EXPECT_FALSE(fake.fireTimer(first, 9));
}

TEST(Dialog, ATimerThatDestroysAnotherWindowDoesNotFireTheDeadOne) {
  class Killer : public ui::Dialog {
   public:
    Killer(ui::Dialog& victim) : Dialog(plainTemplate()), m_victim(victim) {}

   protected:
    void onTimer(int) override { m_victim.destroy(); }

   private:
    ui::Dialog& m_victim;
  };
  FakeBackend fake;
  NoteDialog victim;
  Killer killer(victim);
  // The killer is created and given its timer first. Both timers are due in the same tick, so the
  // victim's must be dropped although it was still running when the tick began.
  killer.create();
  victim.create();
  killer.setTimer(0, 1000);
  victim.setTimer(0, 1000);
  fake.advanceTick();
  EXPECT_EQ(victim.notes, (Ops{"init", "destroy"}));
}

TEST(Dialog, HotkeyArrivesFromTheDesktopAndFromTheKeyboardGrab) {
  FakeBackend fake;
  ui::fake::FakeDesktop desktop(fake);
  NoteDialog dlg;
  dlg.create();
  dlg.notes.clear();
  EXPECT_TRUE(dlg.registerHotkey(5, ui::c_modControl | ui::c_modAlt, 'U'));
  // The same hotkey takes two routes to onHotkey: through the desktop's registration, and through
  // the backend as a key caught by the grabbed keyboard. Each must add one note.
  EXPECT_TRUE(desktop.pressHotkey(5));
  EXPECT_TRUE(fake.pressHotkey(dlg, 5));
  EXPECT_EQ(dlg.notes, (Ops{"hotkey 5", "hotkey 5"}));
  dlg.destroy();
  EXPECT_FALSE(desktop.isHotkeyRegistered(5)) << "the registration lapses with the window";
  EXPECT_FALSE(desktop.pressHotkey(5));

  // Makes the desktop refuse the registration as if another program held the key, which leaves the
  // keyboard grab as the only route.
  desktop.setHotkeyTaken(true);
  dlg.create();
  dlg.notes.clear();
  EXPECT_FALSE(dlg.registerHotkey(5, ui::c_modControl | ui::c_modAlt, 'U'));
  EXPECT_TRUE(fake.pressHotkey(dlg, 5)) << "the grabbed keyboard still delivers it";
  EXPECT_EQ(dlg.notes, Ops{"hotkey 5"});
}

TEST(FakeDesktop, FindsOwnAndForeignWindowsByExactTitle) {
  FakeBackend fake;
  ui::fake::FakeDesktop desktop(fake);
  const ui::WindowId manager = desktop.addWindow("Windows Task Manager");
  // Differs from the first title only by a suffix, so a search that matched beginnings could
  // confuse the two.
  desktop.addWindow("Windows Task Manager (2)");
  NoteDialog ask;
  EXPECT_EQ(desktop.findWindowByTitle(u"kplAskDlg"), ui::c_noWindow);
  ask.create();
  ask.setTitle(u"kplAskDlg");
  const ui::WindowId own = desktop.findWindowByTitle(u"kplAskDlg");
  // Ids of the program's own windows start at this base, which tells them from the foreign ones
  // added by the test.
  EXPECT_GE(own, ui::fake::FakeDesktop::c_ownWindowBase);
  EXPECT_EQ(desktop.findWindowByTitle(u"Windows Task Manager"), manager);
  EXPECT_EQ(desktop.findWindowByTitle(u"windows task manager"), ui::c_noWindow) << "same case only";
  EXPECT_TRUE(desktop.minimizeWindow(manager));
  EXPECT_TRUE(desktop.isMinimized(manager));
  ask.destroy();
  EXPECT_EQ(desktop.findWindowByTitle(u"kplAskDlg"), ui::c_noWindow);
}

TEST(Dialog, PopupMenuChoiceArrivesLaterAsACommand) {
  static const ui::MenuTemplate menu{129, u"menu", {{32777, u"a"}, {32774, u"b"}}};
  FakeBackend fake;
  NoteDialog dlg;
  dlg.create();
  dlg.notes.clear();
  // Holds a single choice: the first menu takes it, and the second finds none and counts as
  // dismissed, recorded as "=0".
  fake.queueMenuChoice(32774);
  dlg.trackPopupMenu(menu, {40, 50});
  // The command is posted, not called from within trackPopupMenu, so nothing has arrived before
  // runPending.
  EXPECT_TRUE(dlg.notes.empty());
  fake.runPending();
  dlg.trackPopupMenu(menu, {40, 50});  // dismissed: no command
  fake.runPending();
  EXPECT_EQ(dlg.notes, Ops{"command 32774"});
  EXPECT_EQ(fake.ops("700").back(), "popupMenu(129,40,50)=0");
}

TEST(Dialog, WindowOperationsReachTheWindow) {
  FakeBackend fake;
  NoteDialog dlg;
  dlg.create();
  fake.clearRecords();
  dlg.setPos(ui::ZOrder::Topmost, 1180, 752, 102, 48, 0);
  // The flags tell the window to ignore the zero position and size, so the rectangle from the call
  // above must survive; together they show up as 0x13 in the record.
  dlg.setPos(ui::ZOrder::Topmost, 0, 0, 0, 0, ui::c_posNoMove | ui::c_posNoSize | ui::c_posNoActivate);
  // The largest 32-bit value must appear as an unsigned number and not as -1.
  EXPECT_TRUE(dlg.setItemNumber(1000, 4294967295u));
  // The template has no control 4242. The call reports failure, yet the attempt still appears
  // among the recorded operations.
  EXPECT_FALSE(dlg.setItemText(4242, u"x"));
  dlg.setTitle(u"kplAskDlg");
  dlg.setTaskbarButton(false);
  dlg.appendSystemMenuItem(0, u"");
  dlg.appendSystemMenuItem(0x10, u"\u5173\u4E8E");
  dlg.invalidate(true);
  dlg.flash();
  const ui::fake::WindowState& state = fake.state(dlg);
  // setPos takes a width and a height, the rectangle holds edges: 1180 + 102 = 1282 and 752 + 48 =
  // 800.
  EXPECT_EQ(state.rect, (ui::Rect{1180, 752, 1282, 800}));
  EXPECT_TRUE(state.topmost);
  EXPECT_EQ(state.texts.at(1000), "4294967295");
  EXPECT_EQ(dlg.itemText(1000), u"4294967295");
  EXPECT_EQ(dlg.title(), u"kplAskDlg");
  EXPECT_FALSE(state.taskbarButton);
  EXPECT_EQ(state.flashCount, 1);
  EXPECT_EQ(fake.ops("700"), (Ops{"setPos(topmost,1180,752,102,48,0x0)", "setPos(topmost,0,0,0,0,0x13)",
                                  "setItemText(1000,\"4294967295\")", "setItemText(4242,\"x\")",
                                  "setTitle(\"kplAskDlg\")", "taskbarButton(tool)", "systemMenu(separator)",
                                  "systemMenu(0x10,\"关于\")", "invalidate(erase)", "flash"}));
}

TEST(Dialog, PaintingErasesFirstAndFallsBackToTheDialogColour) {
  class Painted : public ui::Dialog {
   public:
    Painted() : Dialog(plainTemplate()) {}
    bool black = false;

   protected:
    bool onEraseBackground(ui::Painter& painter) override {
      // Returning false leaves the erasing to the backend, which records "defaultErase"; true says
      // the background is already filled.
      if (!black) return false;
      painter.fillRect(painter.clientRect(), ui::c_black);
      return true;
    }
    void onPaint(ui::Painter& painter) override {
      painter.setFont(ui::Font{u"Courier New", 200});
      const ui::Size extent = painter.textExtent(u"15");
      const ui::Rect client = painter.clientRect();
      painter.setTransparentBackground(true);
      painter.setTextColor(ui::c_red);
      // Centres the text in the client area. With an extent of 20 x 25 in 200 x 100 pixels this
      // gives (200 - 20) / 2 = 90 and (100 - 25) / 2 = 37, the half pixel being cut off.
      painter.textOut(
          {(client.right - extent.cx - client.left) / 2, (client.bottom - extent.cy - client.top) / 2},
          u"15");
    }
  };
  FakeBackend fake;
  Painted dlg;
  dlg.create();
  const Ops drawing{"font(\"Courier New\",200)", "extent(\"15\")=20x25", "transparent(1)",
                    "textColor(#ff0000)", "text(90,37,\"15\")"};
  Ops expected{"defaultErase"};
  expected.insert(expected.end(), drawing.begin(), drawing.end());
  EXPECT_EQ(fake.paint(dlg), expected);
  dlg.black = true;
  // Only the first entry changes: the drawing after the erase must be the same in both cases.
  expected.front() = "fill(0,0,200,100,#000000)";
  EXPECT_EQ(fake.paint(dlg), expected);
}

TEST(Dialog, AnObjectMayDeleteItselfOnceItsWindowIsGone) {
  class SelfOwned : public NoteDialog {
   public:
    explicit SelfOwned(bool& deleted) : m_deleted(deleted) {}
    ~SelfOwned() override { m_deleted = true; }

   protected:
    // Destroys the window where the default would only hide it, which leads on to onPostDestroy.
    void onCancel() override { destroy(); }
    // The object is gone after this, so neither this handler nor its callers may touch a member
    // afterwards. It has to be created with new, as the test does.
    void onPostDestroy() override { delete this; }

   private:
    // Refers to a variable of the test, which outlives the object and can still be read after the
    // deletion.
    bool& m_deleted;
  };
  FakeBackend fake;
  bool deleted = false;
  auto* dlg = new SelfOwned(deleted);
  dlg->create();
  fake.pressEscape(*dlg);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(fake.windowCount(700), 0);
}

class MainWindowApp : public ui::Application {
 public:
  explicit MainWindowApp(FakeBackend& fake) : m_fake(fake) {}
  NoteDialog* window = nullptr;
  bool exited = false;

  bool InitInstance() override {
    window = new NoteDialog;
    setMainWindow(window);
    window->create();
    window->postMessage(ui::c_msgApp + 1);
    // Runs when the loop has nothing left to deliver. The first call destroys the main window and
    // returns true for work done; once the window is gone it returns false.
    m_fake.setIdle([this] {
      // The user exits: the main window goes, which ends the loop.
      if (!this->window->isWindow()) return false;
      this->window->destroy();
      return true;
    });
    return true;
  }
  int ExitInstance() override {
    exited = true;
    // The window has already been destroyed by now, but the dialog object still belongs to this
    // class. The test expects mainWindow() to be null after this deletion.
    delete window;
    window = nullptr;
    return Application::ExitInstance();
  }

 private:
  FakeBackend& m_fake;
};

TEST(Application, DestroyingTheMainWindowEndsTheEventLoop) {
  FakeBackend fake;
  MainWindowApp app(fake);
  EXPECT_EQ(ui::Application::instance(), &app);
  EXPECT_EQ(app.run(), 0);
  EXPECT_TRUE(app.exited);
  EXPECT_EQ(app.mainWindow(), nullptr);
  EXPECT_TRUE(fake.quitCalled());
  EXPECT_EQ(fake.ops("app"), (Ops{"eventLoop", "quit(0)"}));
}

TEST(Application, ASignalDuringTheLoopReachesOnTerminationRequest) {
  // Without an override the request ends the loop; the handler lasts only while the loop runs.
  class Terminated : public ui::Application {
   public:
    explicit Terminated(FakeBackend& fake) : m_fake(fake) {}
    bool InitInstance() override {
      // m_asked lets the request go out once: the first idle call makes it and returns whether a
      // handler took it, and later calls return false.
      m_fake.setIdle([this] { return !m_asked && (m_asked = m_fake.requestTermination()); });
      return true;
    }

   private:
    FakeBackend& m_fake;
    bool m_asked = false;
  };
  FakeBackend fake;
  Terminated app(fake);
  EXPECT_EQ(app.run(), 0);
  // "user terminate" stands between the start of the loop and the quit, so the request was handled
  // inside the loop.
  EXPECT_EQ(fake.ops("app"), (Ops{"eventLoop", "user terminate", "quit(0)"}));
  EXPECT_FALSE(fake.requestTermination()) << "no handler once the loop has ended";
}

TEST(Application, InitInstanceFalseSkipsTheLoop) {
  class Refuses : public ui::Application {
    bool InitInstance() override { return false; }
  };
  FakeBackend fake;
  Refuses app;
  EXPECT_EQ(app.run(), 0);
  // run() still returns 0 here, so the missing "eventLoop" record is what proves that the loop was
  // skipped.
  EXPECT_FALSE(fake.has("app", "eventLoop"));
}

}  // namespace
