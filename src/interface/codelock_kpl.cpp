#include "codelock_kpl.h"

namespace kpl {

// Out of line so the class has one home for its vtable.
CodeLock::~CodeLock() = default;

}  // namespace kpl
