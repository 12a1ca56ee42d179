#include "notifydlg.h"

#include "duration_text.h"
#include "kpltoolapp.h"
#include "kpltooldlg.h"
#include "resources/rest_window_resources.h"
#include "rest_window_look.h"
#include "ui/backend.h"
#include "ui/desktop_services.h"

CNotifyDlg::CNotifyDlg(CkplToolDlg& owner) : ui::Dialog(resources::lockScreenTemplate()), m_owner(owner) {}

CNotifyDlg::~CNotifyDlg() {
  if (isWindow()) destroy();
}

CAskDlg* CNotifyDlg::questionWindow() const {
  return m_question != c_null && m_question->isWindow() ? m_question.get() : c_null;
}

kpl::String CNotifyDlg::remainingText() const {
  const RestCycle& cycle = m_owner.cycle();
  // A rest counted past its length (its length shortened meanwhile) shows 0, not a wrapped count.
  const uintc length = cycle.restLength().size();
  const uintc elapsed = cycle.restElapsed().size();
  return durationText(kpl::TimeCount(elapsed < length ? length - elapsed : 0));
}

bool CNotifyDlg::onInitDialog() {
  ui::Dialog::onInitDialog();
  CkplToolApp& app = theApp();
  // Started once the screen is covered: opening the music can take a few hundred milliseconds.
  m_musicDue = app.m_homeMode;
  m_tickCount = 0;
  m_displaySwitchedOff = false;
  cover(ui::screenLayout());
  m_font = countdownFont();
  // Still hidden: the picture shows the desktop as the user left it, panels included. Home
  // mode never shows it, and on a large screen it is tens of megabytes.
  if (!app.m_homeMode) m_snapshot = ui::grabDesktop();
  ui::DesktopServices* services = ui::currentDesktopServices();
  if (services != c_null) services->hidePanels();
  // Refused when another program holds the key; the rest then ends only by time.
  registerHotkey(c_hotkeyId, ui::c_modControl | ui::c_modAlt, 'U');
  setTimer(0, 1000);
  return true;
}

void CNotifyDlg::cover(const ui::ScreenLayout& layout) {
  m_screens = layout;
  const ui::Rect& all = layout.all;
  setPos(ui::ZOrder::Topmost, all.left, all.top, all.width(), all.height(), 0);
}

void CNotifyDlg::startMusic() {
  if (!m_musicDue) return;
  m_musicDue = false;
  CkplToolApp& app = theApp();
  app.PlayLooping(app.m_relaxMusic);
}

void CNotifyDlg::onAppMessage(uintc message, std::uintptr_t, std::intptr_t) {
  if (message == c_msgStartMusic) startMusic();
}

void CNotifyDlg::onOK() {}

void CNotifyDlg::onCancel() {}

void CNotifyDlg::onTimer(int) {
  // A window the desktop never drew still gets its music.
  startMusic();
  ui::DesktopServices* services = ui::currentDesktopServices();
  if (services != c_null) {
    for (ui::WindowId monitor : services->findWindowsByTitles(resources::systemMonitorTitles())) {
      services->minimizeWindow(monitor);
    }
  }
  // A screen plugged in, switched on or taken away during the rest.
  const ui::ScreenLayout screens = ui::screenLayout();
  if (screens != m_screens) cover(screens);
  // The lock screen first, so that nothing of another program stays between it and the question.
  setPos(ui::ZOrder::Topmost, 0, 0, 0, 0, ui::c_posNoMove | ui::c_posNoSize);
  CAskDlg* question = questionWindow();
  if (question != c_null)
    question->setPos(ui::ZOrder::Topmost, 0, 0, 0, 0, ui::c_posNoMove | ui::c_posNoSize);
  ++m_tickCount;
  // Once per rest: a display the user wakes stays on.
  if (theApp().m_homeMode && m_tickCount >= c_displayOffTick && !m_displaySwitchedOff && question == c_null) {
    if (services != c_null) services->setDisplayPower(false);
    m_displaySwitchedOff = true;
  }
  invalidate(true);
}

bool CNotifyDlg::onEraseBackground(ui::Painter& painter) {
  const ui::Rect client = painter.clientRect();
  if (!theApp().m_homeMode && m_snapshot != c_null) {
    painter.drawBitmap(*m_snapshot, client);
  } else {
    painter.fillRect(client, ui::c_black);
  }
  return true;
}

void CNotifyDlg::onPaint(ui::Painter& painter) {
  // The countdown goes on the primary screen, wherever it lies among the screens covered.
  const ui::Rect& primary = m_screens.primary;
  const ui::Rect& all = m_screens.all;
  const ui::Rect area = primary.isEmpty() ? painter.clientRect()
                                          : ui::Rect{primary.left - all.left, primary.top - all.top,
                                                     primary.right - all.left, primary.bottom - all.top};
  drawCountdown(painter, m_font, remainingText(), area,
                theApp().m_homeMode ? CountdownPlace::c_centre : CountdownPlace::c_bottomRight);
  // After the first picture is on the screen.
  if (m_musicDue) postMessage(c_msgStartMusic);
}

void CNotifyDlg::onHotkey(int) {
  if (questionWindow() != c_null) return;
  m_question = std::make_unique<CAskDlg>();
  if (!m_question->create(&m_owner)) return;
  m_question->setTitle(kpl::String(CAskDlg::c_title));
  m_question->show(ui::ShowMode::Show);
  m_question->updateWindow();
}

void CNotifyDlg::onDestroy() {
  if (questionWindow() != c_null) m_question->destroy();
  ui::DesktopServices* services = ui::currentDesktopServices();
  if (services != c_null) {
    services->showPanels();
    if (theApp().m_homeMode && m_displaySwitchedOff) services->setDisplayPower(true);
  }
  theApp().StopSound();
}
