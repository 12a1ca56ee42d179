#pragma once
// The program's one sound instance: asked of the component runtime on the
// sound queue when the main window object is constructed, released there when
// the program finishes its sounds (Exit). Without the sound component the slot
// stays empty and the program is silent; nothing else changes. Both run on
// whatever thread calls them; the program calls them only from its sound queue.

class CkplToolApp;

// Releases any instance already in the slot, then asks the runtime for an
// ISound of component "kplsound", version "1". True when the slot is filled.
bool acquireSoundInstance(CkplToolApp& app);
// Releases the instance in the slot, if any, and empties the slot.
void releaseSoundInstance(CkplToolApp& app);
