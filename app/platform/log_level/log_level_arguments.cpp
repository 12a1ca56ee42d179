/*
 * Scans the arguments after the program name; one exact match decides the level.
 */
#include "log_level_arguments.h"

#include <cstring>

kpl::LogLevel logLevelFromArguments(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--verbose") == 0) return kpl::LogLevel::debug;
  }
  return kpl::LogLevel::info;
}
