/*
 * Turns the state of the work and rest cycle into the texts and the single number that other
 * processes receive. The names from stateName serve the status line, the JSON and stateFromName
 * alike, so each spelling has one source. packStatus and unpackStatus share one bit layout and
 * must change together.
 */
#include "control.h"

#include <cstdio>

namespace control {
namespace {

// "h:mm:ss" from an hour on, "m:ss" below it.
std::string clock(uintc seconds) {
  char text[32];
  if (seconds >= 3600) {
    // 3725 seconds give "1:02:05".
    std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
  }
  return text;
}

constexpr std::uint64_t c_fieldMask = 0x7FFFFFFF;

// Caps instead of masking: a longer value would otherwise spill into the bits of its neighbour.
std::uint64_t field(uintc value) { return value > c_fieldMask ? c_fieldMask : value; }

}  // namespace

Target::~Target() = default;
Listener::~Listener() = default;

const char* stateName(State state) {
  switch (state) {
    case State::c_reminder:
      return "reminder";
    case State::c_rest:
      return "rest";
    case State::c_working:
      break;
  }
  return "working";
}

bool stateFromName(const std::string& name, State& state) {
  for (State candidate : {State::c_working, State::c_reminder, State::c_rest}) {
    if (name == stateName(candidate)) {
      // Written on a match only; an unknown name leaves the caller's state as it was.
      state = candidate;
      return true;
    }
  }
  return false;
}

const char* restEndName(RestEnd how) { return how == RestEnd::c_taken ? "taken" : "ended-early"; }

std::string statusLine(const Status& status) {
  std::string line = stateName(status.state);
  if (status.state == State::c_rest) return line + ": rest left " + clock(status.restSecondsLeft);
  return line + ": worked " + clock(status.workedSeconds) + ", next rest in " + clock(status.secondsToRest);
}

std::string statusJson(const Status& status) {
  return std::string("{\"state\":\"") + stateName(status.state) +
         "\",\"worked_seconds\":" + std::to_string(status.workedSeconds) +
         ",\"seconds_to_rest\":" + std::to_string(status.secondsToRest) +
         ",\"rest_seconds_left\":" + std::to_string(status.restSecondsLeft) + "}";
}

std::uint64_t packStatus(const Status& status) {
  const bool rest = status.state == State::c_rest;
  const std::uint64_t high = field(rest ? status.restSecondsLeft : status.workedSeconds);
  const std::uint64_t low = rest ? 0 : field(status.secondsToRest);
  // Adding one turns the three states into 1, 2 and 3 and keeps 0 for no status; a fourth state
  // would not fit in two bits. Working, 750 seconds worked and 2370 to go become 1 << 62 | 750 <<
  // 31 | 2370.
  return (static_cast<std::uint64_t>(status.state) + 1) << 62 | high << 31 | low;
}

bool unpackStatus(std::uint64_t packed, Status& status) {
  const std::uint64_t state = packed >> 62;
  if (state == 0) return false;
  // Clears the fields that the packed form does not carry for this state.
  status = Status();
  status.state = static_cast<State>(state - 1);
  const auto high = static_cast<uintc>(packed >> 31 & c_fieldMask);
  if (status.state == State::c_rest) {
    status.restSecondsLeft = high;
  } else {
    status.workedSeconds = high;
    status.secondsToRest = static_cast<uintc>(packed & c_fieldMask);
  }
  return true;
}

}  // namespace control
