#pragma once
// The sound object as the program creates it: through the component runtime,
// which loads the module from the program's folder.

#include "kplinterface/kplinterface.h"
#include "kplsound/isound.h"

namespace kpl::test {

// A new ISound with one reference, or null (the runtime's last error says why).
inline ISound* createSound() {
  void* out = nullptr;
  if (kplICreateInstance(u"kplsound", u"1", 0, u"ISound", &out) != 1) return nullptr;
  return static_cast<ISound*>(out);
}

}  // namespace kpl::test
