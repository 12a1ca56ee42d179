// The module's one export: creates the ISound object over the platform's
// sound device. The module cannot tell when it may be unloaded, so it offers
// no kplCanUnLoad and stays loaded for the life of the process.

#include <string_view>

#include "kpl/assert_kpl.h"
#include "kplinterface/iclass.h"
#include "sound_device_factory.h"
#include "sound_kpl.h"

extern "C" std::int32_t KPLI_CALL kplGetClassObject(const kpl::wchar* interfaceName, void** ppv) {
  if (!KPL_ASSERT(ppv)) return 0;
  *ppv = c_null;
  if (interfaceName == c_null || std::u16string_view(interfaceName) != u"ISound") return 0;
  // Nothing may be thrown across the module boundary.
  try {
    kpl::Sound* sound = new kpl::Sound(kpl::platformSoundDevice());
    return sound->queryInterface(interfaceName, ppv);
  } catch (...) {  // no memory, or no thread for the device
    return 0;
  }
}
