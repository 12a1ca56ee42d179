// The tray program's entry on Windows: the Unicode command line, as UTF-8,
// to the program that every platform shares.

#include <windows.h>

#include <string>
#include <vector>

#include "program.h"
#include "utf8_arguments.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  std::vector<std::string> arguments = platform::windows::utf8Arguments();
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return runProgram(static_cast<int>(arguments.size()), argv.data());
}
