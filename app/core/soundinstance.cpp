#include "soundinstance.h"

#include "kplinterface/kplinterface.h"
#include "kplsound/isound.h"
#include "kpltoolapp.h"

bool acquireSoundInstance(CkplToolApp& app) {
  releaseSoundInstance(app);
  void* instance = c_null;
  if (kplICreateInstance(u"kplsound", u"1", 0, u"ISound", &instance) != 1 || instance == c_null) return false;
  app.setSound(static_cast<kpl::ISound*>(instance));
  return true;
}

void releaseSoundInstance(CkplToolApp& app) {
  kpl::ISound* sound = app.sound();
  if (sound == c_null) return;
  app.setSound(c_null);
  sound->release();
}
