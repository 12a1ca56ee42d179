#include <unistd.h>

#include "os/threadid.h"

namespace kpl {

// Asked once per thread: the id stays the same for the thread's life.
uintc currentThreadId() {
  thread_local const uintc t_id = static_cast<uintc>(gettid());
  return t_id;
}

}  // namespace kpl
