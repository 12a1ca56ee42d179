#pragma once
// The program's command line as UTF-8 arguments, for the code shared with the
// other platforms, whose arguments are UTF-8 already.

#include <string>
#include <vector>

namespace platform::windows {

// Split by the system's rules (CommandLineToArgvW); the program's own name first.
std::vector<std::string> utf8Arguments();

}  // namespace platform::windows
