#pragma once
// The component contract. A component module defines kplGetClassObject and, if
// it can tell when it may be unloaded, kplCanUnLoad, both declared below; the
// declarations give the definitions C linkage and export them.
//
// kplGetClassObject stores a new object's interface pointer in *out with one
// reference for the caller and returns non-zero, or stores null and returns 0.
// kplCanUnLoad answers non-zero when none of the module's objects is alive.
//
// Every component interface derives from kpl::IClass by single inheritance, so its
// three operations take the first three slots of every component object's vtable.
// Objects destroy themselves in release(); nobody deletes them through an
// interface pointer, hence the protected, non-virtual destructor; an implementing
// class is declared final (or keeps its own destructor private), which also keeps
// -Wnon-virtual-dtor quiet.

#include <cstdint>

#include "kpl/compiler_kpl.h"
#include "kpl/types_kpl.h"
#include "kplinterface/kplinterface.h"

#define KPL_COMPONENT_API KPL_EXPORT

namespace kpl {

class IClass {
 public:
  // 1 when the object implements interface `name` (exact, case-sensitive): *out
  // holds it with one more reference. Otherwise 0 and *out is null.
  virtual std::int32_t queryInterface(const wchar* name, void** out) = 0;
  // The count after adding one.
  virtual std::int32_t addRef() = 0;
  // The count before the call; at zero the object destroys itself.
  virtual std::int32_t release() = 0;

 protected:
  IClass() = default;
  IClass(const IClass&) = default;
  IClass& operator=(const IClass&) = default;
  ~IClass() = default;
};

// The module exports, as the runtime finds them by name.
using GetClassObjectFunc = std::int32_t(KPLI_CALL*)(const wchar* interfaceName, void** out);
using CanUnLoadFunc = std::int32_t(KPLI_CALL*)();

}  // namespace kpl

// Declared here so that a component's definitions get C linkage, visibility and
// a checked signature.
extern "C" {
KPL_COMPONENT_API std::int32_t KPLI_CALL kplGetClassObject(const kpl::wchar* interfaceName, void** out);
KPL_COMPONENT_API std::int32_t KPLI_CALL kplCanUnLoad();
}
