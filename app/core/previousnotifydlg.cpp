/*
 * A one-second timer drives the window: a tick lowers the count, raises the window again and
 * repaints it. The tick that reaches zero leaves the closing to the owner's cycle, so that the
 * cycle's shown flag and the window change together.
 */
#include "previousnotifydlg.h"

#include "kpltoolapp.h"
#include "kpltooldlg.h"
#include "resources/rest_window_resources.h"
#include "rest_window_look.h"
#include "ui/screens.h"

CPreviousNotifyDlg::CPreviousNotifyDlg(CkplToolDlg& owner, uintc countdown)
    : ui::Dialog(resources::reminderTemplate()), m_owner(owner), m_countdown(countdown) {}

bool CPreviousNotifyDlg::onInitDialog() {
  ui::Dialog::onInitDialog();
  const ui::Rect screen = ui::primaryScreenRect();
  const ui::Rect client = clientRect();
  setPos(ui::ZOrder::Topmost, screen.right - client.width(), screen.bottom - client.height(), client.width(),
         client.height(), 0);
  m_font = countdownFont();
  setTimer(0, 1000);
  return true;
}

void CPreviousNotifyDlg::onOK() {}

void CPreviousNotifyDlg::onCancel() {}

void CPreviousNotifyDlg::onTimer(int) {
  // The guard keeps the unsigned count from wrapping below 0; a count of 15 reaches 0 on the
  // fifteenth tick.
  if (m_countdown > 0) --m_countdown;
  // Raised every second, the window could otherwise take the keyboard from the user's program.
  setPos(ui::ZOrder::Topmost, 0, 0, 0, 0, ui::c_posNoMove | ui::c_posNoSize | ui::c_posNoActivate);
  invalidate(true);
  // Closing deletes this object: nothing of it is touched afterwards.
  if (m_countdown == 0) m_owner.cycle().DismissReminder();
}

bool CPreviousNotifyDlg::onEraseBackground(ui::Painter& painter) {
  if (!theApp().m_homeMode) return false;
  painter.fillRect(painter.clientRect(), ui::c_black);
  return true;
}

void CPreviousNotifyDlg::onPaint(ui::Painter& painter) {
  drawCountdown(painter, m_font, kpl::numToStr(m_countdown), painter.clientRect(), CountdownPlace::c_centre);
}
