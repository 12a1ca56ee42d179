#pragma once
// Control from outside: what a running copy tells and does when another
// process (the command line, a status bar, a keyboard shortcut) asks it
// through the session's channel. The main window is the target; the channel
// (a platform back end) hears of each rest's start and end.

#include <cstdint>
#include <memory>
#include <string>

#include "kpl/types_kpl.h"
#include "program_options.h"

namespace control {

// How long a start or a command waits for the running copy's answer.
constexpr int c_answerTimeoutMs = 3000;

enum class State { c_working, c_reminder, c_rest };

// The cycle as it stands, in whole seconds.
struct Status {
  State state = State::c_working;
  uintc workedSeconds = 0;
  uintc secondsToRest = 0;    // 0 during a rest
  uintc restSecondsLeft = 0;  // 0 outside a rest
};

enum class RestEnd { c_taken, c_endedEarly };

// "working", "reminder", "rest".
const char* stateName(State state);
// false when name is none of stateName's.
bool stateFromName(const std::string& name, State& state);
// "taken", "ended-early".
const char* restEndName(RestEnd how);

// "working: worked 12:30, next rest in 39:30" and the like; no newline.
std::string statusLine(const Status& status);
// {"state":"working","worked_seconds":750,"seconds_to_rest":2370,"rest_seconds_left":0}
std::string statusJson(const Status& status);

// The status in 64 bits, for channels whose answer is one number (a window
// message's result): the state in the top two bits (0 for no status), then
// two 31-bit fields, the worked and remaining seconds, or the rest left.
// Larger values are cut to 2^31 - 1.
std::uint64_t packStatus(const Status& status);
// false when packed holds no status.
bool unpackStatus(std::uint64_t packed, Status& status);

// The commands; each returns at once (the changes follow through the event loop).
class Target {
 public:
  Target() = default;
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  virtual ~Target();

  virtual Status status() const = 0;
  virtual void delay(uintc seconds) = 0;
  virtual void delayPeriod() = 0;
  virtual void restNow() = 0;
  // The way the tray menu's Exit goes.
  virtual void quit() = 0;
  // As a left click on the icon that shows the window, brought to the front.
  virtual void showStatusWindow() = 0;
};

class Listener {
 public:
  Listener() = default;
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  virtual ~Listener();

  virtual void restStarted(uintc restSeconds) = 0;
  virtual void restEnded(RestEnd how) = 0;
};

// What a plain start found in the session.
enum class Claim {
  c_owner,        // this copy took the session's name and serves the commands
  c_handedOver,   // a running copy showed its status window: this start ends
  c_notAnswered,  // a copy holds the name but did not answer in time
  c_noBus,        // no session channel: this copy runs on its own
};

struct ClaimResult {
  Claim claim = Claim::c_noBus;
  // While this copy owns the name: the channel, to hear of the rests.
  std::unique_ptr<Listener> channel;
  // For the log or the error message.
  std::string detail;
};

// What a command sent to the running copy came to.
struct Answer {
  enum class Kind { c_answered, c_noCopy, c_noAnswer };
  Kind kind = Kind::c_noCopy;
  Status status;  // the answer to the status command
  // Why there is no answer, where the plain words for the kind do not say it.
  std::string why;
};

// The platform's control back end defines these two.
// Takes the session's name for target, or hands over to the copy holding it.
ClaimResult claimSession(Target& target);
// Sends a command (isControlCommand) to the running copy and waits at most c_answerTimeoutMs.
Answer sendCommand(ProgramCommand command, uintc delaySeconds);

// Sends the command line's command, prints its answer or why there is none;
// the exit code (c_exitAnswered and the others).
int runClient(const ProgramOptions& options);

}  // namespace control
