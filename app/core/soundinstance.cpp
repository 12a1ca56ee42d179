/*
 * Fills and empties the app's one sound slot; acquiring empties it first, so a failed attempt
 * leaves no earlier instance in it.
 */
#include "soundinstance.h"

#include "kpl/log_kpl.h"
#include "kplinterface/kplinterface.h"
#include "kplsound/isound.h"
#include "kpltoolapp.h"
#include "log_text.h"

bool acquireSoundInstance(CkplToolApp& app) {
  releaseSoundInstance(app);
  void* instance = c_null;
  if (kplICreateInstance(u"kplsound", u"1", 0, u"ISound", &instance) != 1 || instance == c_null) {
    kpl::logWarning("no sound component (kplsound-1): %s; the rests stay silent",
                    logText(kpl::String(kplIGetLastErrorStr())).c_str());
    return false;
  }
  kpl::logDebug("sound component kplsound-1 loaded");
  app.setSound(static_cast<kpl::ISound*>(instance));
  return true;
}

void releaseSoundInstance(CkplToolApp& app) {
  kpl::ISound* sound = app.sound();
  if (sound == c_null) return;
  // Emptied before the release, so the slot never points at an instance that is already gone.
  app.setSound(c_null);
  sound->release();
}
