// The tray program's entry on Windows: the Unicode command line, as UTF-8,
// to the program that every platform shares.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program.h"
#include "program_options.h"
#include "utf8_arguments.h"

namespace {

// A GUI program has no console: the commands, --help and a bad line print
// into the console of the shell that started them, unless their output was
// redirected already.
void attachParentConsole() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if ((output != nullptr && output != INVALID_HANDLE_VALUE) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  static_cast<void>(std::freopen("CONOUT$", "w", stdout));
  static_cast<void>(std::freopen("CONOUT$", "w", stderr));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  std::vector<std::string> arguments = platform::windows::utf8Arguments();
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const ProgramOptions options = parseProgramOptions(static_cast<int>(arguments.size()), argv.data());
  if (options.command != ProgramCommand::c_start || !options.error.empty()) attachParentConsole();
  return runProgram(static_cast<int>(arguments.size()), argv.data(), options);
}
