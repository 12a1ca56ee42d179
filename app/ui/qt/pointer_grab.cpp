/*
 * Sends grab and release to the installed PointerGrab, or to Qt when there is none; the choice is
 * made anew at each call, so keep the same one installed while a pointer is held.
 */
#include "pointer_grab.h"

#include <QWindow>

namespace ui::qt {
namespace {

PointerGrab* g_installed = nullptr;

}  // namespace

void installPointerGrab(PointerGrab* grab) { g_installed = grab; }

bool grabPointer(QWindow& window) {
  if (g_installed != nullptr) return g_installed->grab(window);
  return window.setMouseGrabEnabled(true);
}

void releasePointer(QWindow& window) {
  if (g_installed != nullptr) {
    g_installed->release(window);
    return;
  }
  window.setMouseGrabEnabled(false);
}

}  // namespace ui::qt
