#include "console_termination.h"

#include <atomic>

namespace ui::win32 {
namespace {

// The system's handler has no context argument; one back end installs it at a time.
std::atomic<ConsoleTermination*> g_installed{nullptr};

// Below the five seconds after which the system ends a process whose console closes.
constexpr DWORD c_closeWaitMs = 4500;

}  // namespace

ConsoleTermination::ConsoleTermination(HWND target, UINT message)
    : m_target(target), m_message(message), m_loopEnded(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  g_installed = this;
  SetConsoleCtrlHandler(&handler, TRUE);
}

ConsoleTermination::~ConsoleTermination() {
  SetConsoleCtrlHandler(&handler, FALSE);
  g_installed = nullptr;
  CloseHandle(m_loopEnded);
}

void ConsoleTermination::loopEnded() { SetEvent(m_loopEnded); }

BOOL WINAPI ConsoleTermination::handler(DWORD event) {
  ConsoleTermination* self = g_installed;
  if (self == nullptr) return FALSE;
  PostMessageW(self->m_target, self->m_message, 0, 0);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
    WaitForSingleObject(self->m_loopEnded, c_closeWaitMs);
  return TRUE;
}

}  // namespace ui::win32
