#pragma once
// The tray program, the same on every platform: its platform's toolkit back
// end and desktop services under the application object, then the event loop
// until Exit. Each platform's entry hands it the arguments as UTF-8, read
// once by parseProgramOptions.

#include "program_options.h"

// The program's exit status.
int runProgram(int argc, char** argv, const ProgramOptions& options);
