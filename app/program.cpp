/*
 * Takes one start of the program from its parsed options to its exit code. Usage errors, help,
 * version and control commands end early, before the log starts or a desktop is created. Any other
 * start creates the desktop, registers its back end and services with ui, claims the session and
 * runs the application object. Teardown goes the opposite way: channel, services, back end, then
 * the desktop object at the end of its block.
 */
#include "program.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "control.h"
#include "kpl/log_kpl.h"
#include "kpltoolapp.h"
#include "language_option.h"
#include "platform/create_desktop.h"
#include "program_control.h"
#include "program_log.h"
#include "program_options.h"

namespace {

// Whether this start goes on as the session's copy; otherwise the exit code it ends with.
bool claimTheSession(const ProgramOptions& options, control::ClaimResult& claim, int& exitCode) {
  // No claim is made on this path, so `claim` stays as the caller constructed it.
  if (options.newInstance) {
    kpl::logInfo("a further copy (--new-instance): it takes no commands from outside");
    return true;
  }
  claim = control::claimSession(programControl());
  switch (claim.claim) {
    case control::Claim::c_owner:
      kpl::logInfo("serving the session's commands");
      return true;
    case control::Claim::c_handedOver:
      kpl::logInfo("a copy already runs in this session: its status window is shown instead");
      exitCode = 0;
      return false;
    // The timeout is divided as an integer, so 2500 ms would be printed as 2 seconds. An empty
    // detail drops the colon too.
    case control::Claim::c_notAnswered:
      std::fprintf(
          stderr, "quillrest: a copy already runs in this session but did not answer within %d seconds%s%s\n",
          control::c_answerTimeoutMs / 1000, claim.detail.empty() ? "" : ": ", claim.detail.c_str());
      exitCode = c_exitNoAnswer;
      return false;
    // This case leaves the switch for the log line below and still returns true: a missing channel
    // does not stop the start.
    case control::Claim::c_noBus:
      break;
  }
  kpl::logInfo("no session channel (%s): this copy runs on its own", claim.detail.c_str());
  return true;
}

}  // namespace

int runProgram(int argc, char** argv, const ProgramOptions& options) {
  // The code-page conversions follow the user's locale.
  std::setlocale(LC_ALL, "");
  if (!options.error.empty()) {
    std::fprintf(stderr, "quillrest: %s\nTry 'quillrest --help'.\n", options.error.c_str());
    return c_exitUsage;
  }
  if (options.command == ProgramCommand::c_help) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  if (options.command == ProgramCommand::c_version) {
    std::printf("%s\n", versionText().c_str());
    return 0;
  }
  if (isControlCommand(options.command)) return control::runClient(options);
  startProgramLog(options.verbose ? kpl::LogLevel::debug : kpl::LogLevel::info);
  // claimTheSession writes this only when it returns false; otherwise run() supplies it.
  int exitCode = 0;
  {
    const platform::Desktop desktop = platform::createDesktop(argc, argv);
    if (desktop.backend == nullptr) {
      std::fprintf(stderr, "quillrest: %s; start it inside a desktop session\n", desktop.error.c_str());
      return 1;
    }
    ui::setBackend(desktop.backend.get());
    ui::setDesktopServices(desktop.services.get());
    theApp().m_languageThisRun = languageOption(options.language);
    control::ClaimResult claim;
    if (claimTheSession(options, claim, exitCode)) {
      theApp().m_controlListener = claim.channel.get();
      exitCode = theApp().run();
      if (theApp().soundAbandoned()) {
        // A sound job is stuck inside the sound server's client code and may come
        // back into any of the objects below: end before any of them is destroyed.
        std::fflush(nullptr);
        // _Exit runs no destructors and no atexit handlers, and it need not flush stdio, hence the
        // fflush before it.
        std::_Exit(exitCode);
      }
      // The listener is a bare pointer into `claim`, so the application must drop it before the
      // channel is reset.
      theApp().m_controlListener = nullptr;
    }
    claim.channel.reset();
    ui::setDesktopServices(nullptr);
    ui::setBackend(nullptr);
  }
  return exitCode;
}
