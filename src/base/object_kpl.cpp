#include "kpl/object_kpl.h"

namespace kpl {

// Defined out of line so the class has one home for its vtable.
Object::~Object() = default;

}  // namespace kpl
