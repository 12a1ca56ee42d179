/*
 * Turns the shell's appbar notifications into reports of a changed state. watch() registers the
 * window as an appbar and asks for the current state once; after that noteNews() feeds in what the
 * shell sends. Both end in change(), which compares with m_inFront and calls the report only on a
 * difference.
 */
#include "full_screen_watch.h"

#include <shellapi.h>

#include <utility>

namespace platform::win32 {

namespace {

bool isFullScreenProgramInFront() {
  QUERY_USER_NOTIFICATION_STATE state{};
  if (SHQueryUserNotificationState(&state) != S_OK) return false;
  // Busy: a full-screen program (or presentation settings); the other, a Direct3D one.
  return state == QUNS_BUSY || state == QUNS_RUNNING_D3D_FULL_SCREEN;
}

}  // namespace

FullScreenWatch::~FullScreenWatch() { removeAppBar(); }

void FullScreenWatch::watch(Report report) {
  m_report = std::move(report);
  if (!m_report) {
    removeAppBar();
    // Back to false, so that a later watch() reports a program that is in front at that time.
    m_inFront = false;
    return;
  }
  if (m_registered) return;
  m_registered = registerAppBar();
  change(isFullScreenProgramInFront());
}

void FullScreenWatch::noteNews(WPARAM notification, LPARAM argument) {
  if (notification == ABN_FULLSCREENAPP && m_report) change(argument != 0);
}

void FullScreenWatch::registerAgain() {
  // Also when the first registration found no shell yet.
  if (m_report) m_registered = registerAppBar();
}

bool FullScreenWatch::registerAppBar() {
  APPBARDATA data{};
  data.cbSize = sizeof data;
  data.hWnd = m_window;
  data.uCallbackMessage = m_callbackMessage;
  return SHAppBarMessage(ABM_NEW, &data) != 0;
}

void FullScreenWatch::removeAppBar() {
  if (!m_registered) return;
  m_registered = false;
  APPBARDATA data{};
  data.cbSize = sizeof data;
  data.hWnd = m_window;
  SHAppBarMessage(ABM_REMOVE, &data);
}

void FullScreenWatch::change(bool inFront) {
  if (inFront == m_inFront) return;
  // Stored before the call, so that news arriving while the report runs is compared with the new
  // state.
  m_inFront = inFront;
  m_report(inFront);
}

}  // namespace platform::win32
