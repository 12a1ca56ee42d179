#include "program.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "kpltoolapp.h"
#include "platform/create_desktop.h"
#include "program_log.h"

int runProgram(int argc, char** argv) {
  // The code-page conversions follow the user's locale.
  std::setlocale(LC_ALL, "");
  startProgramLog(argc, argv);
  int exitCode = 0;
  {
    const platform::Desktop desktop = platform::createDesktop(argc, argv);
    if (desktop.backend == nullptr) {
      std::fprintf(stderr, "quillrest: %s; start it inside a desktop session\n", desktop.error.c_str());
      return 1;
    }
    ui::setBackend(desktop.backend.get());
    ui::setDesktopServices(desktop.services.get());
    exitCode = theApp().run();
    if (theApp().soundAbandoned()) {
      // A sound job is stuck inside the sound server's client code and may come
      // back into any of the objects below: end before any of them is destroyed.
      std::fflush(nullptr);
      std::_Exit(exitCode);
    }
    ui::setDesktopServices(nullptr);
    ui::setBackend(nullptr);
  }
  return exitCode;
}
