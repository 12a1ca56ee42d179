/*
 * Checks the Qt back end by building dialogs from templates and comparing what Qt then holds
 * (geometry, flags, focus, pixels, timers) with what the template or the call asked for. Small
 * dialog subclasses write down the calls they receive; a test causes an event, lets the event loop
 * run where delivery is deferred, and compares the record. Modal runs are driven by a zero timer
 * queued before doModal(), because that call blocks until the dialog ends. The tests share one
 * back end object, so a message box hook or termination handler must be taken off again before the
 * locals it captures go away.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "qt_backend.h"
#include "qt_fonts.h"
#include "qt_painter.h"
#include "qt_text.h"
#include "qt_tray.h"
#include "qt_window.h"
#include "resources/grab_consent_resources.h"
#include "resources/main_window_resources.h"
#include "statisticsdlg.h"
#include "support/chart_picture.h"
#include "termination_signals.h"
#include "tray_recorder.h"
#include "ui/data_exchange.h"
#include "ui/desktop_services.h"
#include "ui/dialog.h"
#include "ui/dialog_units.h"
#include "ui/message_box.h"
#include "ui/painter.h"

namespace {

using ui::qt::DialogWidget;
using ui::qt::toQString;

// The Qt back end must already be the current one when this is called, since the result of the
// cast is dereferenced directly. It returns the shared object, not a fresh one for the test.
ui::qt::QtBackend& backend() { return *dynamic_cast<ui::qt::QtBackend*>(ui::currentBackend()); }

// Gives null both for a dialog without a peer, such as one not yet created, and for a peer of
// another kind. The widget belongs to the dialog's window, so fetch it again after a destroy or a
// new create.
DialogWidget* widgetOf(const ui::Dialog& dialog) {
  auto* peer = dynamic_cast<ui::qt::QtWindowPeer*>(dialog.peer());
  return peer != nullptr ? peer->widget() : nullptr;
}

// Runs the event loop until done() or the deadline; false on the deadline.
bool waitFor(const std::function<bool()>& done, int ms = 3000) {
  QDeadlineTimer deadline(ms);
  // The condition is tested before the deadline, so one that already holds succeeds without
  // running any events. A condition that is constantly false turns the function into a delay
  // during which timers and posted messages still arrive.
  while (!done()) {
    if (deadline.hasExpired()) return false;
    // A pass handles what is pending and returns, within roughly 20 ms, so done() and the deadline
    // are looked at again between passes.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Delivers the key press synchronously: whatever it triggers has happened by the time this
// returns. The event has no text and no release follows, so it suits command keys and hotkeys but
// types nothing into a field.
void sendKey(QObject* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QCoreApplication::sendEvent(target, &press);
}

// Keeps one line per call in the order the calls came, so a test can compare the sequence and not
// just the counts. OK and Cancel still go on to Dialog, which lets them end a modal run; the other
// handlers stop at the note.
class Recorder : public ui::Dialog {
 public:
  explicit Recorder(const ui::DialogTemplate& templ) : Dialog(templ) {}
  std::vector<std::string> notes;

 protected:
  void onOK() override {
    notes.push_back("ok");
    Dialog::onOK();
  }
  void onCancel() override {
    notes.push_back("cancel");
    Dialog::onCancel();
  }
  void onCommand(int id) override { notes.push_back("command " + std::to_string(id)); }
  void onTimer(int id) override { notes.push_back("timer " + std::to_string(id)); }
  void onHotkey(int id) override { notes.push_back("hotkey " + std::to_string(id)); }
  // Notes the full message number, not the offset from c_msgApp, and drops both parameters.
  void onAppMessage(uintc message, std::uintptr_t, std::intptr_t) override {
    notes.push_back("app " + std::to_string(message));
  }
};

// Works out the expected pixels from the font metrics separately and holds the created window
// against them, so an error in the font choice or in the unit conversion shows as a wrong size.
TEST(QtLayout, ControlsSitAtTheirDialogUnitsInTheTemplateFont) {
  const ui::DialogTemplate& templ = resources::mainWindowTemplate();
  Recorder dlg(templ);
  ASSERT_TRUE(dlg.create());
  DialogWidget* widget = widgetOf(dlg);
  ASSERT_NE(widget, nullptr);

  // fontFor() takes tenths of a point while the template holds whole points, hence the factor: 9
  // points are passed as 90.
  const QFontMetrics metrics(ui::qt::fontFor(kpl::String(templ.fontFace), templ.fontPointSize * 10));
  const ui::BaseUnits base{
      ui::averageCharWidth(metrics.horizontalAdvance(toQString(kpl::String(ui::c_averageWidthSample)))),
      metrics.height()};
  EXPECT_EQ(widget->baseUnits().x, base.x);
  EXPECT_EQ(widget->baseUnits().y, base.y);
  // With a base unit of 0 the expected rectangles would collapse to nothing and the comparisons
  // below would prove little, so the test stops here.
  ASSERT_GT(base.x, 0);
  ASSERT_GT(base.y, 0);
  const ui::Size client = ui::dialogSizeToPixels(templ, base);
  EXPECT_EQ(widget->size(), QSize(client.cx, client.cy));
  EXPECT_EQ(dlg.clientRect(), (ui::Rect{0, 0, client.cx, client.cy}));

  for (const ui::ControlTemplate& control : templ.controls) {
    // Controls with the static id are left out of the lookup by id; the labels are checked by
    // order and text further down.
    if (control.id == ui::c_idStatic) continue;
    QWidget* child = widget->control(control.id);
    ASSERT_NE(child, nullptr) << control.id;
    const ui::Rect want = ui::dialogRectToPixels(control.rect, base);
    EXPECT_EQ(child->geometry(), QRect(want.left, want.top, want.width(), want.height())) << control.id;
  }
  // The static labels keep template order and texts.
  const QList<QLabel*> labels = widget->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  // Must stop the test on a wrong count, because the next line indexes into the list.
  ASSERT_EQ(labels.size(), 6);
  EXPECT_EQ(labels[0]->text(), QStringLiteral("今日第一次开机至今时间："));
  // The Cancel control exists although it is hidden. Escape still leads to onCancel() in this
  // window, as the button and key test below shows.
  EXPECT_TRUE(widget->control(ui::c_idCancel)->isHidden());
  EXPECT_EQ(widget->windowTitle(), QStringLiteral("QRT定时休息工具"));
}

// Chinese text has no spaces to break at: a label too small for its lines cuts them off.
TEST(QtLayout, TheGrabQuestionShowsEveryLineOfItsLabelsWhole) {
  Recorder dlg(resources::grabConsentTemplate());
  ASSERT_TRUE(dlg.create());
  DialogWidget* widget = widgetOf(dlg);
  ASSERT_NE(widget, nullptr);
  const QList<QLabel*> labels = widget->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(labels.size(), 3);
  for (const QLabel* label : labels) {
    // The huge rectangle and the zero flags leave the text unwrapped, so only its own newlines
    // break it. The result is the room the label needs, and a label of exactly that size passes.
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), 0, label->text());
    EXPECT_LE(needed.width(), label->width()) << label->text().toStdString();
    EXPECT_LE(needed.height(), label->height()) << label->text().toStdString();
  }
  EXPECT_EQ(widget->windowTitle(), QStringLiteral("QRT定时休息：GNOME 键盘设置"));
}

// Sizes go in as tenths of a point, so 90 gives 9.0 and 200 gives 20.0. The Chinese and the Latin
// name of one face must yield the same family list, and MS Shell Dlg stands for the application's
// default font.
TEST(QtLayout, TemplateFacesMapOntoDesktopFonts) {
  const QFont song = ui::qt::fontFor(u"宋体", 90);
  EXPECT_EQ(song.families(), (QStringList{"SimSun", "AR PL UMing CN", "Noto Serif CJK SC"}));
  EXPECT_DOUBLE_EQ(song.pointSizeF(), 9.0);
  EXPECT_EQ(ui::qt::fontFor(u"SimSun", 90).families(), song.families());
  const QFont courier = ui::qt::fontFor(u"Courier New", 200);
  EXPECT_DOUBLE_EQ(courier.pointSizeF(), 20.0);
  // QFontInfo describes the font that was really matched, not the one requested, so these two
  // checks need Liberation Mono on the machine that runs them.
  EXPECT_TRUE(QFontInfo(courier).fixedPitch());
  EXPECT_EQ(QFontInfo(courier).family(), QStringLiteral("Liberation Mono"));
  EXPECT_EQ(ui::qt::fontFor(u"MS Shell Dlg", 80).family(), QFont().family());
}

TEST(QtWidgets, ItemTextsTitleAndChecks) {
  // Control 14 carries the group start flag and 15 does not, which puts both radio buttons into
  // one group for the exclusion checks at the end.
  static const ui::DialogTemplate templ{
      910,
      u"Texts",
      200,
      120,
      u"MS Shell Dlg",
      8,
      ui::c_styleCaption,
      {
          {10, ui::ControlKind::Label, u"label", {5, 5, 100, 8}},
          {11, ui::ControlKind::Edit, u"", {5, 20, 100, 14}, ui::c_ctlBorder},
          {12, ui::ControlKind::PushButton, u"push", {5, 40, 50, 14}},
          {13, ui::ControlKind::CheckBox, u"check", {5, 60, 50, 10}},
          {14, ui::ControlKind::RadioButton, u"a", {5, 75, 50, 10}, ui::c_ctlGroupStart},
          {15, ui::ControlKind::RadioButton, u"b", {60, 75, 50, 10}},
          {16, ui::ControlKind::GroupBox, u"group", {0, 90, 100, 20}},
      }};
  Recorder dlg(templ);
  ASSERT_TRUE(dlg.create());
  for (int id : {10, 11, 12, 16}) {
    // Mixes Chinese, a newline and a character outside the basic plane, which takes two UTF-16
    // units. The text has to come back unchanged from a label, an edit field, a push button and a
    // group box.
    const kpl::String text(u"已工作:1 minutes\n距离休息:\U0001F600");
    EXPECT_TRUE(dlg.setItemText(id, text)) << id;
    EXPECT_EQ(dlg.itemText(id), text) << id;
  }
  // An id the template does not have is reported through the return value when writing and reads
  // back as empty text.
  EXPECT_FALSE(dlg.setItemText(99, u"x"));
  EXPECT_TRUE(dlg.itemText(99).isEmpty());
  // The largest 32-bit unsigned value: a detour through a signed int would show it as -1.
  dlg.setItemNumber(11, 4294967295u);
  EXPECT_EQ(dlg.itemText(11), u"4294967295");
  dlg.setTitle(u"kplAskDlg");
  EXPECT_EQ(dlg.title(), u"kplAskDlg");

  dlg.setChecked(13, true);
  EXPECT_TRUE(dlg.isChecked(13));
  dlg.setChecked(14, true);
  dlg.setChecked(15, true);
  EXPECT_FALSE(dlg.isChecked(14)) << "radio buttons of one group exclude each other";
  // Qt itself refuses to uncheck the checked button of an exclusive group, so a plain
  // setChecked(false) on the Qt button would leave 15 checked.
  dlg.setChecked(15, false);
  EXPECT_FALSE(dlg.isChecked(15)) << "a group can be left with none checked";
}

// Seven actions, four notes: the click and Return give "ok" twice, Escape gives "cancel", and only
// the last key matches a registered hotkey. The window is never shown; the keys go straight to the
// widget, so no focus is needed.
TEST(QtWidgets, ButtonsEnterEscapeAndTheHotkeyKey) {
  const ui::DialogTemplate& templ = resources::mainWindowTemplate();
  Recorder dlg(templ);
  ASSERT_TRUE(dlg.create());
  DialogWidget* widget = widgetOf(dlg);
  qobject_cast<QPushButton*>(widget->control(ui::c_idOk))->click();
  sendKey(widget, Qt::Key_Return);
  sendKey(widget, Qt::Key_Escape);
  sendKey(widget, Qt::Key_F4, Qt::AltModifier);  // as it arrives under a keyboard grab: nothing
  sendKey(widget, Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);  // no hotkey yet
  dlg.registerHotkey(7, ui::c_modControl | ui::c_modAlt, 'U');
  sendKey(widget, Qt::Key_U, Qt::ControlModifier);  // modifiers must match exactly
  sendKey(widget, Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(dlg.notes, (std::vector<std::string>{"ok", "ok", "cancel", "hotkey 7"}));
}

TEST(QtModal, ModalRunReturnsTheCommandThatEndedIt) {
  // Each row pairs a way of ending the dialog with the value doModal() must return. The rows with
  // 42 and with the close box cover endings that come neither from a button click nor from a key.
  const struct {
    const char* action;
    int result;
  } cases[] = {{"click OK", ui::c_idOk},
               {"Escape", ui::c_idCancel},
               {"close box", ui::c_idCancel},
               {"endDialog 42", 42}};
  for (const auto& c : cases) {
    Recorder dlg(resources::mainWindowTemplate());
    // Copied into a string so that the comparisons below look at the characters, not at the
    // addresses of two literals.
    const std::string action = c.action;
    // Queued before doModal() and run by the loop inside it, so the window already exists and is
    // visible when the action happens. The captured locals outlive the call because doModal()
    // returns before the loop body ends.
    QTimer::singleShot(0, [&] {
      DialogWidget* widget = widgetOf(dlg);
      ASSERT_NE(widget, nullptr);
      EXPECT_TRUE(widget->isVisible());
      if (action == "click OK") qobject_cast<QPushButton*>(widget->control(ui::c_idOk))->click();
      if (action == "Escape") sendKey(widget, Qt::Key_Escape);
      if (action == "close box") widget->close();  // the Cancel command arrives posted
      if (action == "endDialog 42") dlg.endDialog(42);
    });
    EXPECT_EQ(dlg.doModal(), c.result) << action;
    // Ending the modal run also destroys the window, so a dialog object is left without one
    // afterwards.
    EXPECT_FALSE(dlg.isWindow()) << action;
  }
}

// A minimal dialog with one number field bound to minutes. Its control ids 1 and 2 are the ones
// the tests reach as c_idOk and c_idCancel, so the standard commands work without handlers of its
// own.
class Form : public ui::Dialog {
 public:
  Form() : Dialog(formTemplate()) {}
  uintc minutes = 52;

  static const ui::DialogTemplate& formTemplate() {
    static const ui::DialogTemplate templ{
        920,
        u"Form",
        150,
        80,
        u"MS Shell Dlg",
        8,
        ui::c_styleCaption | ui::c_styleSysMenu,
        {
            {1002, ui::ControlKind::Edit, u"", {10, 10, 70, 14}, ui::c_ctlBorder},
            {1, ui::ControlKind::DefaultPushButton, u"OK", {10, 40, 50, 14}},
            {2, ui::ControlKind::PushButton, u"Cancel", {70, 40, 50, 14}},
        }};
    return templ;
  }

 protected:
  void doDataExchange(ui::DataExchange& dx) override {
    // The order matters: number() first brings the field's value into minutes, and range() then
    // judges that value. The other way round, the check would see the number from before the edit.
    dx.number(1002, minutes);
    dx.range(minutes, 1, 1000000);
  }
};

TEST(QtModal, DataExchangeReportsThroughARealMessageBox) {
  std::vector<std::string> asked;
  // Answers the message boxes in place of a user, so none of them waits for input, and keeps their
  // texts for the comparison at the end.
  backend().setMessageBoxHook([&](const ui::MessageBoxRequest& request) {
    asked.push_back(toQString(request.text).toStdString());
    return ui::c_idOk;
  });
  Form form;
  bool focused = false;
  QTimer::singleShot(0, [&] {
    DialogWidget* widget = widgetOf(form);
    auto* edit = qobject_cast<QLineEdit*>(widget->control(1002));
    EXPECT_EQ(edit->text(), QStringLiteral("52"));
    auto* ok = qobject_cast<QPushButton*>(widget->control(ui::c_idOk));
    // Three attempts follow. "abc" is no number and gives the first message; "0" is a number but
    // lies below 1 and gives the second; "45 min" is accepted for its leading digits, so minutes
    // becomes 45 and the dialog closes with OK.
    edit->setText(QStringLiteral("abc"));
    ok->click();  // the box opens and is answered inside this click
    // Read right after the first rejection, since the last click ends the dialog and its widgets
    // with it.
    focused = widget->focusWidget() == edit;
    edit->setText(QStringLiteral("0"));
    ok->click();
    edit->setText(QStringLiteral("45 min"));
    ok->click();
  });
  EXPECT_EQ(form.doModal(), ui::c_idOk);
  // The hook refers to the local vector, so it must not stay installed on the shared back end
  // beyond this test.
  backend().setMessageBoxHook(nullptr);
  EXPECT_EQ(asked, (std::vector<std::string>{"Please enter a positive integer.",
                                             "Please enter an integer between 1 and 1000000."}));
  EXPECT_TRUE(focused) << "the failing field gets the focus";
  EXPECT_EQ(form.minutes, 45u);
}

TEST(QtModal, MessageBoxReturnsTheHooksButton) {
  const struct {
    uintc style;
    int answer;
    int result;
  } cases[] = {{ui::c_mbOk, ui::c_idOk, ui::c_idOk},
               {ui::c_mbOkCancel | ui::c_mbIconQuestion, ui::c_idCancel, ui::c_idCancel},
               {ui::c_mbYesNo, ui::c_idNo, ui::c_idNo},
               {ui::c_mbYesNo | ui::c_mbIconError, ui::c_idYes, ui::c_idYes},
               {ui::c_mbYesNo, ui::c_idOk, ui::c_idCancel}};  // a button the box lacks: the box is rejected
  for (const auto& c : cases) {
    // A fresh string for each row, so the caption check also proves that the hook was called for
    // this box and did not leave its value from an earlier one.
    kpl::String caption;
    backend().setMessageBoxHook([&](const ui::MessageBoxRequest& request) {
      caption = request.caption;
      return c.answer;
    });
    EXPECT_EQ(ui::messageBox(nullptr, u"text", u"提醒", c.style), c.result) << c.style << " " << c.answer;
    EXPECT_EQ(caption, u"提醒");
  }
  backend().setMessageBoxHook(nullptr);
}

TEST(QtLoop, PostedMessagesArriveFromTheEventLoop) {
  Recorder dlg(resources::mainWindowTemplate());
  dlg.create();
  dlg.postMessage(ui::c_msgApp + 102);
  dlg.postMessage(ui::c_msgCommand, 32775);
  // Posting only queues: nothing may arrive before the event loop runs. Then both messages come in
  // the order they were posted, the second as a command whose id is the message's parameter.
  EXPECT_TRUE(dlg.notes.empty());
  EXPECT_TRUE(waitFor([&] { return dlg.notes.size() == 2; }));
  // c_msgApp is 32768, so the offset 102 is recorded as 32870.
  EXPECT_EQ(dlg.notes, (std::vector<std::string>{"app 32870", "command 32775"}));
  dlg.postMessage(ui::c_msgApp + 102);
  // Destroys the window while a message is still queued for it; the count staying at 2 shows that
  // it was not delivered.
  dlg.destroy();
  QCoreApplication::processEvents();
  EXPECT_EQ(dlg.notes.size(), 2u) << "a message to a destroyed window is dropped";
}

TEST(QtLoop, TerminationSignalsRunTheHandlerFromTheEventLoop) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    bool raised = false;
    bool ranInsideRaise = false;
    backend().setTerminationHandler([&] {
      // raised is set only after std::raise() has returned. A handler running inside the signal
      // would therefore still find it false and set this flag, while one run later from the loop
      // finds it true.
      ranInsideRaise = !raised;
      backend().quit(5);
    });
    // Raised from within the loop, so that quit(5) has a running loop to end and the 5 can come
    // back from runEventLoop().
    QTimer::singleShot(0, [&] {
      std::raise(signal);
      raised = true;
    });
    EXPECT_EQ(backend().runEventLoop(), 5) << signal;
    EXPECT_TRUE(raised) << signal;
    EXPECT_FALSE(ranInsideRaise) << signal << ": the handler ran inside the signal";
  }
  // Removes the handler, whose captures belonged to the last turn of the loop, and so sets up the
  // check of the default behaviour.
  backend().setTerminationHandler(nullptr);
  QTimer::singleShot(0, [] { std::raise(SIGTERM); });
  EXPECT_EQ(backend().runEventLoop(), 0) << "without a handler the loop ends with 0";
}

TEST(QtLoop, ANestedSignalWatchHearsTheSignalsUntilItEnds) {
  int outer = 0;
  backend().setTerminationHandler([&] { ++outer; });
  {
    int inner = 0;
    // While this object lives it takes the signals away from the back end's own watch, which is
    // why outer stays 0. Leaving the block destroys it and hands them back.
    ui::qt::TerminationSignals nested([&] { ++inner; });
    std::raise(SIGTERM);
    EXPECT_TRUE(waitFor([&] { return inner == 1; }));
    EXPECT_EQ(outer, 0);
  }
  std::raise(SIGHUP);
  EXPECT_TRUE(waitFor([&] { return outer == 1; })) << "the back end's own watch hears them again";
  backend().setTerminationHandler(nullptr);
}

TEST(QtLoop, ASignalIgnoredAtStartStaysIgnored) {
  struct sigaction before {};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  // Saves the present disposition of SIGHUP in before. The last line of the test restores it, or
  // later tests in this process would run with the signal ignored.
  sigaction(SIGHUP, &ignore, &before);  // as nohup starts a program
  int heard = 0;
  {
    ui::qt::TerminationSignals watch([&] { ++heard; });
    std::raise(SIGHUP);
    // Nothing marks the absence of a signal, so the test allows 100 ms for a late delivery before
    // it checks the count.
    waitFor([] { return false; }, 100);
    EXPECT_EQ(heard, 0);
    std::raise(SIGTERM);
    EXPECT_TRUE(waitFor([&] { return heard == 1; })) << "the others are still heard";
    struct sigaction now {};
    // With a null new action sigaction() only reads, so this sees the disposition as the living
    // watch left it.
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
  }
  sigaction(SIGHUP, &before, nullptr);
}

TEST(QtLoop, TimersArePreciseAndRepeat) {
  Recorder dlg(resources::mainWindowTemplate());
  dlg.create();
  // The period of one second is there to be inspected; the test is normally over before it ticks.
  // The ticks that are counted come from timer 3, with a period of 5 ms.
  ASSERT_TRUE(dlg.setTimer(0, 1000));
  QTimer* timer = widgetOf(dlg)->timer(0);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
  EXPECT_EQ(timer->interval(), 1000);
  EXPECT_TRUE(timer->isActive());
  dlg.setTimer(3, 5);
  EXPECT_TRUE(waitFor([&] { return dlg.notes.size() >= 3; }));
  EXPECT_EQ(dlg.notes.front(), "timer 3");
  dlg.killTimer(3);
  // Lets a tick that was already on its way arrive before the count is taken. The 50 ms that
  // follow span ten periods, enough for a timer that is still running to show itself.
  QCoreApplication::processEvents();
  const std::size_t seen = dlg.notes.size();
  waitFor([] { return false; }, 50);
  EXPECT_EQ(dlg.notes.size(), seen) << "a killed timer stops";
}

// With a period of 200 ms and a first tick that takes 60 ms, the second window is started about 60
// ms into the period. Its first interval may be at most 140 ms, so that it falls due together with
// the first window's next tick; after that it runs on the full 200.
TEST(QtLoop, ATimerStartedFromAnotherWindowsTickKeepsStepWithIt) {
  // The second window's first interval is cut, so that from then on both tick in one pass.
  class Starter : public Recorder {
   public:
    using Recorder::Recorder;
    Recorder* other = nullptr;
    int firstInterval = 0;

   protected:
    void onTimer(int id) override {
      Recorder::onTimer(id);
      // Only the first tick starts the other window. Later ticks must not, or they would restart
      // its timer and cut its interval again.
      if (notes.size() != 1) return;
      waitFor([] { return false; }, 60);  // a tick that takes its time before it starts the other
      other->setTimer(0, 200);
      // Has to be read here, because the shortened interval is replaced by the whole period once
      // the second window has ticked.
      firstInterval = widgetOf(*other)->timer(0)->interval();
    }
  };
  Recorder second(resources::mainWindowTemplate());
  second.create();
  Starter first(resources::mainWindowTemplate());
  first.other = &second;
  first.create();
  ASSERT_TRUE(first.setTimer(0, 200));
  // Two ticks of the second window mean that its shortened first interval is over, so the interval
  // read below is the lasting one.
  ASSERT_TRUE(waitFor([&] { return second.notes.size() >= 2; }));
  EXPECT_GT(first.firstInterval, 0);
  EXPECT_LE(first.firstInterval, 200 - 60);
  EXPECT_EQ(widgetOf(second)->timer(0)->interval(), 200) << "the period itself after the first tick";
  first.killTimer(0);
  second.killTimer(0);

  Recorder alone(resources::mainWindowTemplate());
  alone.create();
  alone.setTimer(0, 200);
  EXPECT_EQ(widgetOf(alone)->timer(0)->interval(), 200) << "started outside any tick: the whole period";
}

TEST(QtWindows, StylesBecomeWindowFlags) {
  static const ui::DialogTemplate lock{
      930, u"", 146, 54, u"宋体", 9, ui::c_styleThinBorder | ui::c_styleKeyboardGrab, {}};
  static const ui::DialogTemplate corner{
      931, u"", 51, 24, u"MS Shell Dlg", 8, ui::c_styleVisible | ui::c_styleTopmost | ui::c_styleNoActivate,
      {}};
  Recorder lockScreen(lock);
  Recorder reminder(corner);
  Recorder main(resources::mainWindowTemplate());
  lockScreen.create();
  reminder.create();
  main.create();
  EXPECT_FALSE(widgetOf(lockScreen)->isBypassing()) << "not topmost yet";
  // The keyboard grab style alone does not bypass the window manager; becoming topmost adds that.
  // The window has no frame, so the 640 by 480 given here is also its client size.
  lockScreen.setPos(ui::ZOrder::Topmost, 0, 0, 640, 480, 0);
  const Qt::WindowFlags lockFlags = widgetOf(lockScreen)->windowFlags();
  EXPECT_TRUE(lockFlags & Qt::X11BypassWindowManagerHint);
  EXPECT_TRUE(lockFlags & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(lockFlags & Qt::FramelessWindowHint);
  EXPECT_EQ(lockScreen.clientRect(), (ui::Rect{0, 0, 640, 480}));
  EXPECT_EQ(widgetOf(lockScreen)->pos(), QPoint(0, 0));

  // Visible without a call to show(), because its template has the visible style.
  EXPECT_TRUE(reminder.isVisible());
  const Qt::WindowFlags cornerFlags = widgetOf(reminder)->windowFlags();
  EXPECT_TRUE(cornerFlags & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(cornerFlags & Qt::X11BypassWindowManagerHint);
  EXPECT_TRUE(widgetOf(reminder)->testAttribute(Qt::WA_ShowWithoutActivating));

  const Qt::WindowFlags mainFlags = widgetOf(main)->windowFlags();
  EXPECT_FALSE(mainFlags & Qt::FramelessWindowHint);
  EXPECT_TRUE(mainFlags & Qt::WindowMinimizeButtonHint);
  // Qt's window types share bits, and Qt::Tool contains the bit of Qt::Window. The type is
  // therefore compared whole under the mask; testing the single flag would succeed for both.
  EXPECT_EQ(mainFlags & Qt::WindowType_Mask, Qt::Window);
  main.show(ui::ShowMode::Show);
  // Qt hides a widget when its window flags change, so the back end has to show it again for the
  // visibility check below to hold.
  main.setTaskbarButton(false);
  EXPECT_EQ(widgetOf(main)->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(main.isVisible()) << "changing the kind keeps a shown window shown";
  main.setTaskbarButton(true);
  EXPECT_EQ(widgetOf(main)->windowFlags() & Qt::WindowType_Mask, Qt::Window);
  main.show(ui::ShowMode::Hide);
  EXPECT_FALSE(main.isVisible());
}

// Hides itself on the minimise command, as the main window does behind its tray icon.
class TrayHider : public Recorder {
 public:
  using Recorder::Recorder;

 protected:
  void onSysCommand(uintc id) override {
    notes.push_back("syscommand " + std::to_string(id));
    // The low four bits are masked off before the comparison, so a minimise command that carries
    // extra bits there is still recognised. Other commands are noted and otherwise ignored.
    if ((id & 0xFFF0) != ui::c_scMinimize) return;
    // Hidden before the kind changes, because changing the kind keeps a shown window shown.
    show(ui::ShowMode::Hide);
    setTaskbarButton(false);
  }
};

TEST(QtWindows, AWindowTheDesktopMinimisesGetsTheMinimiseCommandOnce) {
  TrayHider main(resources::mainWindowTemplate());
  main.create();
  main.show(ui::ShowMode::Show);
  // The platform window exists only once the native window has been made, so this is fetched after
  // show().
  QWindow* window = widgetOf(main)->windowHandle();
  ASSERT_NE(window, nullptr);
  // As the window manager's iconify arrives: the platform window's state, reported later.
  window->setWindowStates(Qt::WindowMinimized);
  ASSERT_TRUE(waitFor([&] { return !main.notes.empty(); })) << "the minimise was not reported";
  // One more pass gives a second report of the same minimise the chance to appear before the notes
  // are compared.
  QCoreApplication::processEvents();
  EXPECT_EQ(main.notes, (std::vector<std::string>{"syscommand " + std::to_string(ui::c_scMinimize)}));
  EXPECT_FALSE(main.isVisible());
  EXPECT_FALSE(widgetOf(main)->isMinimized()) << "a minimised hidden window would come back minimised";
  EXPECT_EQ(widgetOf(main)->windowFlags() & Qt::WindowType_Mask, Qt::Tool);

  main.setTaskbarButton(true);
  main.show(ui::ShowMode::Show);
  QCoreApplication::processEvents();
  EXPECT_TRUE(main.isVisible());
  EXPECT_FALSE(widgetOf(main)->isMinimized());
  EXPECT_EQ(main.notes.size(), 1u) << "showing again is no second minimise";
}

TEST(QtWindows, TheNewestGrabbingWindowHoldsTheGrabAndKeysReachItsFocusedField) {
  static const ui::DialogTemplate lock{932, u"", 146, 54, u"宋体", 9, ui::c_styleKeyboardGrab, {}};
  // The label comes first in the template but cannot take the focus, so the edit field 1001 is the
  // first field. Its order among the controls decides where typing lands.
  static const ui::DialogTemplate ask{
      933,
      u"",
      215,
      89,
      u"宋体",
      9,
      ui::c_styleThinBorder | ui::c_styleKeyboardGrab,
      {
          {1002, ui::ControlKind::Label, u"3", {46, 14, 19, 8}},
          {1001, ui::ControlKind::Edit, u"", {63, 30, 88, 16}, ui::c_ctlBorder},
          {1, ui::ControlKind::DefaultPushButton, u"OK", {48, 57, 50, 14}},
          {2, ui::ControlKind::PushButton, u"Cancel", {127, 57, 50, 14}},
      }};
  Recorder lockScreen(lock);
  lockScreen.create();
  lockScreen.registerHotkey(8, ui::c_modControl | ui::c_modAlt, 'U');
  lockScreen.show(ui::ShowMode::Show);
  EXPECT_EQ(backend().grabs().holder(), widgetOf(lockScreen));
  // Sent to the platform window rather than the widget, which takes the key through Qt's own
  // dispatch on its way to the dialog.
  sendKey(widgetOf(lockScreen)->windowHandle(), Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(lockScreen.notes, std::vector<std::string>{"hotkey 8"});

  Recorder question(ask);
  question.create(&lockScreen);
  question.show(ui::ShowMode::Show);
  DialogWidget* widget = widgetOf(question);
  EXPECT_EQ(backend().grabs().holder(), widget);
  EXPECT_EQ(widget->focusWidget(), widget->control(1001)) << "the first field starts with the focus";
  // Keys as the platform delivers them: to the window, which hands them to its focused control.
  ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == widget->windowHandle(); }));
  for (const char* digit : {"4", "2"}) {
    // Digit key codes are consecutive, so "2" gives Key_4 - 2, which is Key_2. The text is passed
    // as well, because a line edit inserts the event's text and not its key code.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_4 + (digit[0] - '4'), Qt::NoModifier,
                    QString::fromLatin1(digit));
    QCoreApplication::sendEvent(widget->windowHandle(), &press);
  }
  EXPECT_EQ(question.itemText(1001), u"42");
  // The lock screen registered this hotkey and the question did not. It must neither be noted here
  // nor fall through to the lock screen, whose count is checked to be still 1.
  sendKey(widget->windowHandle(), Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);  // not its hotkey
  sendKey(widget->windowHandle(), Qt::Key_Return);  // the field passes it on: the default button
  EXPECT_EQ(question.notes, std::vector<std::string>{"ok"});
  EXPECT_EQ(lockScreen.notes.size(), 1u);

  // The grab passes back down as windows go: to the lock screen when the question is destroyed,
  // and to nobody once the lock screen is gone too.
  question.destroy();
  EXPECT_EQ(backend().grabs().holder(), widgetOf(lockScreen)) << "the lock screen takes the grab back";
  lockScreen.destroy();
  EXPECT_EQ(backend().grabs().holder(), nullptr);
}

class Painted : public ui::Dialog {
 public:
  explicit Painted(const ui::DialogTemplate& templ) : Dialog(templ) {}

 protected:
  bool onEraseBackground(ui::Painter& painter) override {
    painter.fillRect(painter.clientRect(), ui::c_black);
    return true;
  }
  void onPaint(ui::Painter& painter) override {
    painter.setFont(ui::Font{u"Courier New", 200});
    // Measured after the font is set, because the extent depends on it. Half of the space left
    // over on each axis then centres the text.
    const ui::Size extent = painter.textExtent(u"15");
    // Keeps the black from the erase step around the digits; an opaque background would fill their
    // cell with the background colour.
    painter.setTransparentBackground(true);
    painter.setTextColor(ui::c_red);
    painter.textOut(
        {(painter.clientRect().right - extent.cx) / 2, (painter.clientRect().bottom - extent.cy) / 2}, u"15");
  }
};

const ui::DialogTemplate c_paintedTemplate{940, u"", 51, 24, u"MS Shell Dlg", 8, ui::c_styleTopmost, {}};

TEST(QtPaint, EraseThenPaintThroughThePainter) {
  Painted dlg(c_paintedTemplate);
  dlg.create();
  // grab() renders the widget into a pixmap without the window having to be shown, and runs the
  // erase and the paint handler on the way.
  const QImage image = widgetOf(dlg)->grab().toImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
  int red = 0;
  int other = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor color = image.pixelColor(x, y);
      // Smoothed edges give in-between shades. A dark red such as (90, 0, 0) counts in neither
      // total, while visible green or blue counts as other.
      if (color.red() > 128 && color.green() < 64) ++red;
      if (color.green() > 64 || color.blue() > 64) ++other;
    }
  }
  EXPECT_GT(red, 20) << "the red digits";
  EXPECT_EQ(other, 0) << "only black and red";
}

// Offscreen the one screen is Qt's picture of the shown windows over black: the
// snapshot is that whole screen, with a shown window's pixels where it stands.
TEST(QtPaint, TheSnapshotIsTheScreenWithTheShownWindowsOnIt) {
  Painted dlg(c_paintedTemplate);
  dlg.create();
  dlg.show(ui::ShowMode::Show);
  DialogWidget* widget = widgetOf(dlg);
  // Until the window is exposed it need not be part of the screen's picture, and the snapshot
  // could be taken too early.
  ASSERT_TRUE(waitFor([&] { return widget->windowHandle()->isExposed(); }));
  // Both pictures are converted to the same format, so that the comparison is about colours and
  // not about how they are stored.
  const QImage window = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);

  const std::unique_ptr<ui::Bitmap> snapshot = ui::grabDesktop();
  ASSERT_NE(snapshot, nullptr) << "the offscreen screen can always be grabbed";
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  EXPECT_EQ(snapshot->size().cx, screen.width());
  EXPECT_EQ(snapshot->size().cy, screen.height());
  const QImage image = dynamic_cast<const ui::qt::QtBitmap&>(*snapshot).pixmap().toImage().convertToFormat(
      QImage::Format_RGB32);
  EXPECT_TRUE(image.copy(widget->geometry()) == window) << "the window where it stands";
  dlg.destroy();
}

using uitest::TrayRecorder;

// Offscreen with no session bus: the XEmbed icon, made at once.
QSystemTrayIcon& qtIconOf(ui::TrayIconPeer& peer) {
  QSystemTrayIcon* icon = dynamic_cast<ui::qt::QtTrayIcon&>(peer).xembedIcon();
  EXPECT_NE(icon, nullptr);
  return *icon;
}

TEST(QtTray, TheIconShowsThePictureAndTooltipItWasGivenUntilRemoved) {
  TrayRecorder owner;
  const std::unique_ptr<ui::TrayIconPeer> peer = backend().createTrayIcon(owner, TrayRecorder::c_trayId);
  ASSERT_TRUE(peer->add(ui::Icon{128}, u"已工作:0 seconds"));
  QSystemTrayIcon& icon = qtIconOf(*peer);
  EXPECT_TRUE(icon.isVisible()) << "shown from Qt's side although offscreen no tray host runs";
  EXPECT_FALSE(peer->isHostPresent());
  EXPECT_EQ(icon.icon().availableSizes().size(), 6) << "the program's icon, at every size it is embedded in";
  EXPECT_EQ(icon.toolTip(), QStringLiteral("已工作:0 seconds"));
  EXPECT_TRUE(peer->setTooltip(u"已工作:0 seconds\n距离休息:52 minutes"));
  EXPECT_EQ(icon.toolTip(), QStringLiteral("已工作:0 seconds\n距离休息:52 minutes"));
  EXPECT_TRUE(peer->remove());
  EXPECT_FALSE(icon.isVisible());
  // Adding, changing and removing the icon are the program's own calls and must not come back to
  // the owner as events.
  EXPECT_TRUE(owner.events.empty());
}

TEST(QtTray, ClicksAndTheTooltipRequestReachTheOwnerAsMouseEvents) {
  TrayRecorder owner;
  const std::unique_ptr<ui::TrayIconPeer> peer = backend().createTrayIcon(owner, TrayRecorder::c_trayId);
  peer->add(ui::Icon{128}, u"tip");
  QSystemTrayIcon& icon = qtIconOf(*peer);
  const QPoint pointer = QCursor::pos();
  const struct {
    QSystemTrayIcon::ActivationReason reason;
    std::vector<ui::TrayEvent> heard;
  } clicks[] = {
      {QSystemTrayIcon::Trigger, {ui::TrayEvent::LeftButtonDown}},
      {QSystemTrayIcon::Context, {ui::TrayEvent::RightButtonDown}},
      {QSystemTrayIcon::DoubleClick, {ui::TrayEvent::LeftButtonDoubleClick}},
      {QSystemTrayIcon::MiddleClick, {}},  // the owner has no use for it
      {QSystemTrayIcon::Unknown, {}},
  };
  for (const auto& click : clicks) {
    owner.events.clear();
    owner.positions.clear();
    // Emits Qt's signal directly in place of a desktop click. An ignored reason leaves both
    // records empty, so the position loop below has nothing to check for it.
    emit icon.activated(click.reason);
    EXPECT_EQ(owner.events, click.heard) << "reason " << click.reason;
    for (const ui::Point& at : owner.positions) {
      EXPECT_EQ(at.x, pointer.x()) << "an XEmbed click happens at the pointer";
      EXPECT_EQ(at.y, pointer.y());
    }
  }
  // The pointer resting on the icon: the owner refreshes the tooltip before it shows.
  owner.events.clear();
  QEvent toolTip(QEvent::ToolTip);
  QCoreApplication::sendEvent(&icon, &toolTip);
  EXPECT_EQ(owner.events, std::vector<ui::TrayEvent>{ui::TrayEvent::MouseMove});
}

TEST(QtTray, ARestartedTrayHostIsAnnouncedToTheIconsThatStillExist) {
  TrayRecorder firstOwner;
  TrayRecorder secondOwner;
  std::unique_ptr<ui::TrayIconPeer> first = backend().createTrayIcon(firstOwner, TrayRecorder::c_trayId);
  std::unique_ptr<ui::TrayIconPeer> second = backend().createTrayIcon(secondOwner, TrayRecorder::c_trayId);
  backend().announceTrayHost();
  EXPECT_EQ(firstOwner.hostsHeard, 1);
  EXPECT_EQ(secondOwner.hostsHeard, 1);

  // Whichever owner hears first drops the other icon, which then hears nothing.
  firstOwner.onHost = [&] { second.reset(); };
  secondOwner.onHost = [&] { first.reset(); };
  // Each owner heard the first announcement, which makes 2. This time whoever is told first
  // destroys the other's icon during the announcement, so just one more is heard and the sum is 3.
  // The back end must not go on to an icon destroyed meanwhile.
  backend().announceTrayHost();
  EXPECT_EQ(firstOwner.hostsHeard + secondOwner.hostsHeard, 3);
  // Comparing the two null tests holds when exactly one of the pointers is empty, without fixing
  // which owner was told first.
  EXPECT_NE(first == nullptr, second == nullptr) << "one icon is left";

  firstOwner.onHost = nullptr;
  secondOwner.onHost = nullptr;
  first.reset();
  second.reset();
  backend().announceTrayHost();
  EXPECT_EQ(firstOwner.hostsHeard + secondOwner.hostsHeard, 3) << "a destroyed icon hears nothing";
}

// The statistics window's chart read back from the window's pixels.
TEST(QtPaint, TheStatisticsChartStandsTheBarsOfTheFiguresInThePlot) {
  CStatisticsDlg dlg(charttest::sampleFigures());
  ASSERT_TRUE(dlg.create());
  const QImage image = widgetOf(dlg)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  // The reader gets the pixels through a callback in the toolkit's own colour type, so the chart
  // check itself needs to know nothing of QImage.
  charttest::expectSampleChart(charttest::readChart(image.width(), image.height(), [&](int x, int y) {
    const QRgb rgb = image.pixel(x, y);
    return ui::Color{static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
                     static_cast<std::uint8_t>(qBlue(rgb))};
  }));
  dlg.destroy();
}

}  // namespace
