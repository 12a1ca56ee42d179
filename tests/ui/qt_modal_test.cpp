// Modal dialogs of the Qt back end, with keys as the platform delivers them
// (through Qt's modal check): the settings dialog's keyboard, and a lock
// screen that opens while a modal dialog is up and takes the keys.

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <string>
#include <vector>

#include "qt_backend.h"
#include "qt_fonts.h"
#include "qt_text.h"
#include "qt_window.h"
#include "resources/main_window_resources.h"
#include "resources/rest_window_resources.h"
#include "resources/settings_about_resources.h"
#include "settingdlg.h"
#include "ui/desktop_services.h"
#include "ui/dialog.h"

namespace {

using ui::qt::DialogWidget;

DialogWidget* widgetOf(const ui::Dialog& dialog) {
  auto* peer = dynamic_cast<ui::qt::QtWindowPeer*>(dialog.peer());
  return peer != nullptr ? peer->widget() : nullptr;
}

class Noting : public ui::Dialog {
 public:
  explicit Noting(const ui::DialogTemplate& templ) : Dialog(templ) {}
  std::vector<std::string> notes;

 protected:
  void onOK() override { notes.push_back("ok"); }
  void onHotkey(int id) override { notes.push_back("hotkey " + std::to_string(id)); }
  // As the main window's Exit ends the program.
  void onCommand(int id) override {
    notes.push_back("command " + std::to_string(id));
    ui::currentBackend()->quit(0);
  }
};

TEST(QtModalAbove, ALockScreenOpenedWhileAModalDialogIsUpTakesTheKeys) {
  CSettingDlg modal;
  Noting lock(resources::lockScreenTemplate());
  Noting ask(resources::questionWindowTemplate());
  QString answer;
  QTimer::singleShot(0, [&] {
    lock.create();
    lock.registerHotkey(8, ui::c_modControl | ui::c_modAlt, 'U');
    lock.show(ui::ShowMode::Show);
    QTest::keyClick(widgetOf(lock)->windowHandle(), Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);

    ask.create(&lock);
    ask.show(ui::ShowMode::Show);
    QTest::keyClick(widgetOf(ask)->windowHandle(), Qt::Key_4, Qt::NoModifier);
    QTest::keyClick(widgetOf(ask)->windowHandle(), Qt::Key_2, Qt::NoModifier);
    answer = ui::qt::toQString(ask.itemText(resources::c_idAnswer));
    QTest::keyClick(widgetOf(ask)->windowHandle(), Qt::Key_Return);
    ask.destroy();
    lock.destroy();
    // The dialog under them is usable again.
    QTest::keyClick(widgetOf(modal)->windowHandle(), Qt::Key_Escape);
  });
  EXPECT_EQ(modal.doModal(), ui::c_idCancel);
  EXPECT_EQ(lock.notes, std::vector<std::string>{"hotkey 8"});
  EXPECT_EQ(answer, QStringLiteral("42"));
  EXPECT_EQ(ask.notes, std::vector<std::string>{"ok"});
}

// A signal while a modal dialog is open: the program posts Exit to its main
// window, and that reaches it from the dialog's own loop and ends both loops.
TEST(QtModalAbove, ASignalEndsTheProgramFromInsideAModalDialog) {
  auto& backend = *dynamic_cast<ui::qt::QtBackend*>(ui::currentBackend());
  Noting main(resources::mainWindowTemplate());
  ASSERT_TRUE(main.create());
  backend.setTerminationHandler([&] { main.postMessage(ui::c_msgCommand, resources::c_idExit); });
  int modalResult = -2;
  QTimer::singleShot(0, [&] {
    CSettingDlg dlg;
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    modalResult = dlg.doModal(&main);
  });
  QTimer::singleShot(5000, [&] { backend.quit(99); });  // only when the signal went unheard
  EXPECT_EQ(backend.runEventLoop(), 0);
  backend.setTerminationHandler(nullptr);
  EXPECT_NE(modalResult, ui::c_idOk);
  EXPECT_EQ(main.notes, std::vector<std::string>{"command " + std::to_string(resources::c_idExit)});
}

// The settings dialog as the user meets it: the first field has the focus,
// Tab walks the controls in template order, a bad entry is reported in a
// real message box and gets the focus back, Enter confirms, Escape cancels.
TEST(QtSettingsDialog, KeyboardFocusTabOrderAndValidation) {
  auto& backend = *dynamic_cast<ui::qt::QtBackend*>(ui::currentBackend());
  std::vector<QString> asked;
  backend.setMessageBoxHook([&](const ui::MessageBoxRequest& request) {
    asked.push_back(ui::qt::toQString(request.text));
    return ui::c_idOk;
  });
  CSettingDlg dlg;
  dlg.m_workMinutes = 52;
  dlg.m_restMinutes = 8;
  dlg.m_workplace = CSettingDlg::c_workplaceCompany;
  std::vector<int> tabOrder;
  int focusAfterFailure = 0;
  QString selectedAfterFailure;
  QTimer::singleShot(0, [&] {
    DialogWidget* widget = widgetOf(dlg);
    QWindow* window = widget->windowHandle();
    EXPECT_EQ(widget->windowTitle(), QStringLiteral("QRT定时休息设置"));
    EXPECT_EQ(qobject_cast<QPushButton*>(widget->control(ui::c_idCancel))->text(), QStringLiteral("取消"));
    auto idOf = [&](QWidget* focus) {
      for (int id : {resources::c_idWorkMinutes, resources::c_idRestMinutes, resources::c_idHome,
                     resources::c_idCompany, resources::c_idRelaxAtFullScreen, ui::c_idOk, ui::c_idCancel}) {
        if (widget->control(id) == focus) return id;
      }
      return 0;
    };
    tabOrder.push_back(idOf(widget->focusWidget()));
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(window, Qt::Key_Tab);
      tabOrder.push_back(idOf(widget->focusWidget()));
    }
    auto* work = qobject_cast<QLineEdit*>(widget->control(resources::c_idWorkMinutes));
    auto* rest = qobject_cast<QLineEdit*>(widget->control(resources::c_idRestMinutes));
    rest->setText(QStringLiteral("0"));
    QTest::keyClick(window, Qt::Key_Return);  // on the OK button: the default command
    focusAfterFailure = idOf(widget->focusWidget());
    selectedAfterFailure = rest->selectedText();
    rest->setText(QStringLiteral("9"));
    work->setFocus();
    work->setText(QStringLiteral("45 min"));
    QTest::keyClick(window, Qt::Key_Return);  // in a field: the default button as well
  });
  EXPECT_EQ(dlg.doModal(), ui::c_idOk);
  backend.setMessageBoxHook(nullptr);
  // The radio group is one stop (its checked button), as Tab treats a group.
  EXPECT_EQ(tabOrder,
            (std::vector<int>{resources::c_idWorkMinutes, resources::c_idRestMinutes, resources::c_idCompany,
                              resources::c_idRelaxAtFullScreen, ui::c_idOk, ui::c_idCancel}));
  EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("Please enter an integer between 1 and 100000.")});
  EXPECT_EQ(focusAfterFailure, resources::c_idRestMinutes);
  EXPECT_EQ(selectedAfterFailure, QStringLiteral("0")) << "the bad entry, selected for retyping";
  EXPECT_EQ(dlg.m_workMinutes, 45u);
  EXPECT_EQ(dlg.m_restMinutes, 9u);

  CSettingDlg cancelled;
  QTimer::singleShot(0, [&] { QTest::keyClick(widgetOf(cancelled)->windowHandle(), Qt::Key_Escape); });
  EXPECT_EQ(cancelled.doModal(), ui::c_idCancel);
}

// The texts of both dialogs are drawn with real glyphs: every character has
// one in the font the template's face maps to or in a fallback the desktop
// finds for it, none is the empty box.
TEST(QtSettingsDialog, EveryCharacterOfBothDialogsHasAGlyph) {
  for (const ui::DialogTemplate* templ :
       {&resources::settingsDialogTemplate(), &resources::aboutBoxTemplate()}) {
    const QFont font = ui::qt::fontFor(kpl::String(templ->fontFace), templ->fontPointSize * 10);
    QStringList texts{ui::qt::toQString(kpl::String(templ->title))};
    for (const ui::ControlTemplate& control : templ->controls)
      texts += ui::qt::toQString(kpl::String(control.text));
    for (const QString& text : texts) {
      for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QTextLayout layout(line, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        for (const QGlyphRun& run : layout.glyphRuns()) {
          for (quint32 index : run.glyphIndexes()) {
            EXPECT_NE(index, 0u) << templ->id << ": " << line.toStdString();
            ++glyphs;
          }
        }
        EXPECT_GT(glyphs, 0) << templ->id << ": " << line.toStdString();
      }
    }
  }
}

}  // namespace
