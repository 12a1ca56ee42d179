#pragma once
// The program's command line, read in one place before anything else starts:
// a plain start with its switches, or one of the commands that go to the copy
// already running in the session. Nothing here needs a display.

#include <string>

#include "kpl/types_kpl.h"

enum class ProgramCommand {
  c_start,  // the tray program itself
  c_help,
  c_version,
  // Commands for the running copy.
  c_status,
  c_delay,
  c_delayPeriod,
  c_restNow,
  c_quit,
};

// The exit codes of the commands for the running copy, and of a bad command line.
constexpr int c_exitAnswered = 0;
constexpr int c_exitNoRunningCopy = 1;
constexpr int c_exitNoAnswer = 2;
constexpr int c_exitUsage = 64;  // as sysexits' EX_USAGE

// Bounds of --delay: a day at most, as a put-off longer than that is no rest cycle.
constexpr uintc c_maxDelaySeconds = 86400;

struct ProgramOptions {
  ProgramCommand command = ProgramCommand::c_start;
  bool json = false;       // --status --json
  uintc delaySeconds = 0;  // --delay
  bool newInstance = false;
  bool verbose = false;  // --verbose: the debug lines in the log
  std::string language;  // --lang, passed on as it stands
  // Why the line was not understood; empty when it was.
  std::string error;
};

ProgramOptions parseProgramOptions(int argc, const char* const* argv);

// "90s", "5m", "1h", "1h30m", "2m30s": hours, minutes and seconds in that
// order, each at most once. false with the reason when text is none of these,
// is 0 or exceeds c_maxDelaySeconds.
bool parseDuration(const std::string& text, uintc& seconds, std::string& error);

// A command that goes to the running copy instead of starting the program.
bool isControlCommand(ProgramCommand command);

// The text of --help, ending in a newline.
std::string usageText();
// "Quillrest <version>", the text of --version.
std::string versionText();
