/*
 * Keeps the text in a function-local thread_local, constructed at a thread's first call.
 */
#include "os/thread_text.h"

namespace kpl {

String& threadText() {
  thread_local String t_text;
  return t_text;
}

}  // namespace kpl
