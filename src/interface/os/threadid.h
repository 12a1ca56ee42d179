#pragma once
// The operating system's id of the calling thread.

#include "kpl/types_kpl.h"

namespace kpl {

// Unique among the live threads of the process; ids of ended threads may come back.
uintc currentThreadId();

}  // namespace kpl
