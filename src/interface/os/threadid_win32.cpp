/*
 * Asks Windows for the id on each call and caches nothing.
 */
#include <windows.h>

#include "os/threadid.h"

namespace kpl {

uintc currentThreadId() { return static_cast<uintc>(::GetCurrentThreadId()); }

}  // namespace kpl
