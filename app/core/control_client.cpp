// The command line's side of the commands, the same on every platform: the
// platform's channel carries the command, this says what came of it.

#include <cstdio>

#include "control.h"

namespace control {

int runClient(const ProgramOptions& options) {
  const Answer answer = sendCommand(options.command, options.delaySeconds);
  if (answer.kind == Answer::Kind::c_answered) {
    if (options.command == ProgramCommand::c_status) {
      std::printf("%s\n", (options.json ? statusJson(answer.status) : statusLine(answer.status)).c_str());
    }
    return c_exitAnswered;
  }
  const bool noCopy = answer.kind == Answer::Kind::c_noCopy;
  if (!answer.why.empty()) {
    std::fprintf(stderr, "quillrest: %s\n", answer.why.c_str());
  } else if (noCopy) {
    std::fprintf(stderr, "quillrest: no copy of Quillrest runs in this session\n");
  } else {
    std::fprintf(stderr, "quillrest: the running copy did not answer within %d seconds\n",
                 c_answerTimeoutMs / 1000);
  }
  return noCopy ? c_exitNoRunningCopy : c_exitNoAnswer;
}

}  // namespace control
