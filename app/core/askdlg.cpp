/*
 * Draws two random factors when the window opens and checks the typed product against them.
 * onInitDialog has to run before onOK, since it replaces the initial zeros. A right answer only
 * posts a message to the owner, which ends the rest itself.
 */
#include "askdlg.h"

#include <cstdlib>

#include "kpl/time_kpl.h"
#include "kpltooldlg.h"
#include "resources/rest_window_resources.h"
#include "ui/backend.h"
#include "ui/desktop_services.h"
#include "ui/screens.h"

namespace {

// An exclusive bound: the remainder is at most 99, so the largest product, 99 * 99 = 9801, fits an
// int.
constexpr int c_factorRange = 100;

uintc millisecondTicks() {
  const ui::DesktopServices* services = ui::currentDesktopServices();
  return services != c_null ? services->tickCount() : kpl::getTickCount();
}

}  // namespace

CAskDlg::CAskDlg() : ui::Dialog(resources::questionWindowTemplate()) {}

bool CAskDlg::onInitDialog() {
  ui::Dialog::onInitDialog();
  // Centred on the screen that shows the countdown.
  const ui::Rect screen = ui::primaryScreenRect();
  const ui::Rect client = clientRect();
  setPos(ui::ZOrder::Topmost, screen.left + (screen.width() - client.width()) / 2,
         screen.top + (screen.height() - client.height()) / 2, 0, 0, ui::c_posNoSize);
  // Without a seed, rand() would give the same pair in every run.
  std::srand(millisecondTicks());
  m_firstFactor = std::rand() % c_factorRange;
  m_secondFactor = std::rand() % c_factorRange;
  setItemNumber(resources::c_idFirstFactor, static_cast<uintc>(m_firstFactor));
  setItemNumber(resources::c_idSecondFactor, static_cast<uintc>(m_secondFactor));
  setTitle(kpl::String(c_title));
  return true;
}

void CAskDlg::onOK() {
  const std::int32_t answer = kpl::strToInt(itemText(resources::c_idAnswer));
  if (answer == m_firstFactor * m_secondFactor) {
    if (owner() != c_null) owner()->postMessage(CkplToolDlg::c_msgEndRest);
  } else {
    setItemText(resources::c_idAnswer, kpl::String());
  }
}

void CAskDlg::onCancel() {
  ui::Dialog::onCancel();
  destroy();
}
