// Started by the program start tests: starts the program's log as the program
// does, at the level its command line asks for, writes its arguments as UTF-8 to stdout, one a line, then
// logs one line at each of the levels info and debug.

#include <cstdio>
#include <string>
#include <vector>

#include "kpl/log_kpl.h"
#include "program_log.h"
#include "program_options.h"
#include "utf8_arguments.h"

int main() {
  const std::vector<std::string> arguments = platform::windows::utf8Arguments();
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  const ProgramOptions options = parseProgramOptions(static_cast<int>(argv.size()), argv.data());
  startProgramLog(options.verbose ? kpl::LogLevel::debug : kpl::LogLevel::info);
  for (const std::string& argument : arguments) std::printf("%s\n", argument.c_str());
  std::fflush(stdout);
  kpl::logInfo("info line, 任务");
  kpl::logDebug("debug line");
  return 0;
}
