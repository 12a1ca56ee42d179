// The tray program's entry on Linux, where the arguments come as UTF-8 already.

#include "program.h"

int main(int argc, char** argv) { return runProgram(argc, argv, parseProgramOptions(argc, argv)); }
