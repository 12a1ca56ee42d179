// One copy per session on Windows and the command line's channel: the first
// copy owns the session's mutex and the control window; a later start, or a
// command, sends its message to that window and waits at most
// control::c_answerTimeoutMs.

#include <windows.h>

#include <memory>
#include <string>

#include "control.h"
#include "control_window.h"

namespace control {
namespace {

using platform::win32_control::Command;

// Closed when the copy ends, which frees the session for the next start.
struct SessionMutex {
  HANDLE handle = nullptr;
  ~SessionMutex() {
    if (handle != nullptr) CloseHandle(handle);
  }
};

class SessionChannel final : public Listener {
 public:
  SessionChannel(std::unique_ptr<SessionMutex> mutex, Target& target)
      : m_mutex(std::move(mutex)), m_window(target) {}
  bool created() const { return m_window.created(); }
  // Windows has no session bus to tell of a rest; the log has each one already.
  void restStarted(uintc) override {}
  void restEnded(RestEnd) override {}

 private:
  std::unique_ptr<SessionMutex> m_mutex;
  platform::win32_control::ControlWindow m_window;
};

enum class Sent { c_answered, c_noCopy, c_noAnswer };

Sent send(Command command, LPARAM seconds, LRESULT& answer) {
  const HWND window = FindWindowW(platform::win32_control::c_className, nullptr);
  if (window == nullptr) return Sent::c_noCopy;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // The running copy may bring its status window to the front.
  if (command == platform::win32_control::c_show) AllowSetForegroundWindow(owner);
  DWORD_PTR result = 0;
  if (SendMessageTimeoutW(window, platform::win32_control::c_msgCommand, command, seconds,
                          SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT, c_answerTimeoutMs, &result) == 0 ||
      result == 0) {
    return Sent::c_noAnswer;
  }
  answer = static_cast<LRESULT>(result);
  return Sent::c_answered;
}

Command commandOf(ProgramCommand command) {
  switch (command) {
    case ProgramCommand::c_delay:
      return platform::win32_control::c_delay;
    case ProgramCommand::c_delayPeriod:
      return platform::win32_control::c_delayPeriod;
    case ProgramCommand::c_restNow:
      return platform::win32_control::c_restNow;
    case ProgramCommand::c_quit:
      return platform::win32_control::c_quit;
    default:
      return platform::win32_control::c_status;
  }
}

}  // namespace

ClaimResult claimSession(Target& target) {
  ClaimResult result;
  auto mutex = std::make_unique<SessionMutex>();
  mutex->handle = CreateMutexW(nullptr, FALSE, L"Local\\net.korrimand.Quillrest");
  if (mutex->handle == nullptr) {
    result.claim = Claim::c_noBus;
    result.detail = "the session's mutex could not be made (error " + std::to_string(GetLastError()) + ")";
    return result;
  }
  if (GetLastError() != ERROR_ALREADY_EXISTS) {
    auto channel = std::make_unique<SessionChannel>(std::move(mutex), target);
    if (channel->created()) {
      result.claim = Claim::c_owner;
      result.channel = std::move(channel);
    } else {
      result.claim = Claim::c_noBus;
      result.detail = "the control window could not be made";
    }
    return result;
  }
  mutex.reset();
  LRESULT answer = 0;
  const Sent sent = send(platform::win32_control::c_show, 0, answer);
  result.claim = sent == Sent::c_answered ? Claim::c_handedOver : Claim::c_notAnswered;
  if (sent == Sent::c_noCopy) result.detail = "its control window was not found";
  return result;
}

Answer sendCommand(ProgramCommand command, uintc delaySeconds) {
  LRESULT result = 0;
  const Sent sent = send(commandOf(command), static_cast<LPARAM>(delaySeconds), result);
  Answer answer;
  if (sent == Sent::c_noCopy) return answer;
  answer.kind = Answer::Kind::c_noAnswer;
  if (sent == Sent::c_noAnswer || (command == ProgramCommand::c_status &&
                                   !unpackStatus(static_cast<std::uint64_t>(result), answer.status))) {
    return answer;
  }
  answer.kind = Answer::Kind::c_answered;
  return answer;
}

}  // namespace control
