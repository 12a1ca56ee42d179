/*
 * Turns argv into a ProgramOptions in one left-to-right pass that stops at the first error, then
 * checks the switches against each other. Failure travels as text in options.error, so a caller
 * must find that empty before acting on the command. Fields set before the failure keep their
 * values.
 */
#include "program_options.h"

#include <cctype>
#include <cstdint>

namespace {

constexpr const char* c_durationHint = "a duration such as 90s, 5m, 1h or 1h30m";

// One command per line: a second one is a mistake the user should hear of.
bool setCommand(ProgramOptions& options, ProgramCommand command, const std::string& name) {
  // c_start doubles as "no command yet", so repeating the same command, as in "--quit --quit", is
  // refused too.
  if (options.command != ProgramCommand::c_start) {
    options.error = "only one command at a time (" + name + " comes after another)";
    return false;
  }
  options.command = command;
  return true;
}

// The value of an option given as "--name=value" or "--name value".
bool takeValue(const std::string& argument, const std::string& name, int& i, int argc,
               const char* const* argv, std::string& value, std::string& error) {
  // Relies on isOption having matched: anything longer than the name has "=" next. "--delay=5m" is
  // 10 characters against 7, and substr(8) gives "5m".
  if (argument.size() > name.size()) {
    value = argument.substr(name.size() + 1);
  } else if (i + 1 < argc) {
    // Moves the caller's loop index past the value, so it is not read again as an option. Whatever
    // follows is taken: in "--delay --quit" the value is "--quit", which then fails as a duration.
    value = argv[++i];
  } else {
    error = name + " needs a value";
    return false;
  }
  if (value.empty()) {
    error = name + " needs a value";
    return false;
  }
  return true;
}

bool isOption(const std::string& argument, const std::string& name) {
  // The "=" in the prefix keeps "--delay-period" from passing as "--delay".
  return argument == name || argument.rfind(name + "=", 0) == 0;
}

// Combinations that mean nothing: said so rather than ignored.
void checkCombinations(ProgramOptions& options) {
  if (!options.error.empty()) return;
  if (options.json && options.command != ProgramCommand::c_status) {
    options.error = "--json goes with --status only";
  } else if (options.newInstance && options.command != ProgramCommand::c_start) {
    options.error = "--new-instance starts the program; it takes no command";
  }
}

}  // namespace

// seconds is written only on success and error only on failure. "1h30m" adds 1 * 3600 and 30 * 60
// to give 5400.
bool parseDuration(const std::string& text, uintc& seconds, std::string& error) {
  // Largest unit first: the parser's order rule comes from the order of this table.
  static constexpr struct {
    char unit;
    std::uint64_t seconds;
  } c_units[] = {{'h', 3600}, {'m', 60}, {'s', 1}};
  std::uint64_t total = 0;
  std::size_t next = 0;  // the first unit still allowed
  std::size_t at = 0;
  const auto bad = [&] {
    error = "'" + text + "' is not " + c_durationHint;
    return false;
  };
  if (text.empty()) return bad();
  while (at < text.size()) {
    std::uint64_t number = 0;
    const std::size_t digits = at;
    // Ten digits are more than any bounded duration needs; more would overflow.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - digits < 10)
      number = number * 10 + static_cast<std::uint64_t>(text[at++] - '0');
    // Refuses a unit without a number ("h") and a number without a unit ("90"). An eleventh digit
    // is left standing where the unit should be and fails the search below.
    if (at == digits || at == text.size()) return bad();
    // Searching from next, not from 0, refuses both "30m1h" and "5m5m": the unit lies behind the
    // start and the search runs to 3.
    std::size_t unit = next;
    while (unit < 3 && c_units[unit].unit != text[at]) ++unit;
    if (unit == 3) return bad();
    // Cannot overflow: at most three terms, each number below 10^10, stay far inside 64 bits.
    total += number * c_units[unit].seconds;
    next = unit + 1;
    ++at;
  }
  // Checked on the 64-bit total, before the cast below could cut it. "0h0s" is well formed and is
  // refused here.
  if (total == 0 || total > c_maxDelaySeconds) {
    error = "'" + text + "' is out of range: from 1 second to " + std::to_string(c_maxDelaySeconds / 3600) +
            " hours";
    return false;
  }
  seconds = static_cast<uintc>(total);
  return true;
}

ProgramOptions parseProgramOptions(int argc, const char* const* argv) {
  ProgramOptions options;
  for (int i = 1; i < argc && options.error.empty(); ++i) {
    const std::string argument = argv[i];
    std::string value;
    if (argument == "--help" || argument == "-h") {
      setCommand(options, ProgramCommand::c_help, argument);
    } else if (argument == "--version") {
      setCommand(options, ProgramCommand::c_version, argument);
    } else if (argument == "--status") {
      setCommand(options, ProgramCommand::c_status, argument);
    } else if (argument == "--json") {
      options.json = true;
    } else if (isOption(argument, "--delay")) {
      // The order matters: a second command is reported before its value is looked at. Only
      // parseDuration's message gets the prefix, since takeValue's already names the option.
      if (setCommand(options, ProgramCommand::c_delay, "--delay") &&
          takeValue(argument, "--delay", i, argc, argv, value, options.error) &&
          !parseDuration(value, options.delaySeconds, options.error)) {
        options.error = "--delay: " + options.error;
      }
    } else if (argument == "--delay-period") {
      setCommand(options, ProgramCommand::c_delayPeriod, argument);
    } else if (argument == "--rest-now") {
      setCommand(options, ProgramCommand::c_restNow, argument);
    } else if (argument == "--quit") {
      setCommand(options, ProgramCommand::c_quit, argument);
    } else if (argument == "--new-instance") {
      options.newInstance = true;
    } else if (argument == "--verbose") {
      options.verbose = true;
    } else if (isOption(argument, "--lang")) {
      // A repeated --lang overwrites the earlier one, and a refused value stays in
      // options.language beside the error.
      if (takeValue(argument, "--lang", i, argc, argv, options.language, options.error) &&
          options.language != "en" && options.language != "zh") {
        options.error = "--lang: '" + options.language + "' is not a language of the program (en or zh)";
      }
    } else {
      options.error = "unknown option '" + argument + "'";
    }
  }
  // Runs after the loop so that the order of switches does not count: "--json --status" is as good
  // as "--status --json".
  checkCombinations(options);
  return options;
}

bool isControlCommand(ProgramCommand command) {
  switch (command) {
    case ProgramCommand::c_status:
    case ProgramCommand::c_delay:
    case ProgramCommand::c_delayPeriod:
    case ProgramCommand::c_restNow:
    case ProgramCommand::c_quit:
      return true;
    // A new command for the running copy needs a case above, or it lands here and counts as none.
    default:
      return false;
  }
}

// The numbers are plain text: "at most 24h" has to follow c_maxDelaySeconds, and the exit codes
// the c_exit constants.
std::string usageText() {
  return "Usage: quillrest [--new-instance] [--verbose] [--lang en|zh]\n"
         "       quillrest --status [--json] | --delay DURATION | --delay-period | --rest-now | --quit\n"
         "\n"
         "Without a command the break reminder starts in the tray; when a copy already runs in the\n"
         "session, that copy shows its status window instead and this start ends.\n"
         "\n"
         "  --new-instance     start a second copy anyway (it takes no commands from outside)\n"
         "  --verbose          add the debug lines to the log\n"
         "  --lang en|zh       show the program in English (or Chinese) for this run\n"
         "\n"
         "Commands for the running copy:\n"
         "  --status           print the state (working, reminder, rest), the time worked, the time\n"
         "                     to the next rest and the rest time left, on one line\n"
         "  --status --json    the same as a JSON object\n"
         "  --delay DURATION   put the next rest off, e.g. 90s, 5m, 1h30m (at most 24h)\n"
         "  --delay-period     put the next rest off by one work time\n"
         "  --rest-now         start the rest now\n"
         "  --quit             end the running copy, as Exit in the tray menu does\n"
         "  --help, --version\n"
         "\n"
         "Exit codes: 0 the running copy answered (or the program ran and ended), 1 no copy runs in\n"
         "the session, 2 a copy runs but did not answer in time, 64 the command line was not\n"
         "understood.\n";
}

std::string versionText() { return std::string("Quillrest ") + QUILLREST_VERSION; }
