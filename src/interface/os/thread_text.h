#pragma once
// A text of the calling thread's own, which lives until the thread ends.

#include "kpl/string_kpl.h"

namespace kpl {

// The calling thread's text; other threads never touch it.
String& threadText();

}  // namespace kpl
