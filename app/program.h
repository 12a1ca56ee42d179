#pragma once
// The tray program, the same on every platform: its platform's toolkit back
// end and desktop services under the application object, then the event loop
// until Exit. Each platform's entry hands it the arguments as UTF-8.

// The program's exit status.
int runProgram(int argc, char** argv);
