#pragma once
// Plays a tone on the desktop's default sound output through the sound
// server (PulseAudio, or PipeWire's PulseAudio service).

#include "kpl/types_kpl.h"

namespace ui::x11 {

// Returns when the tone has been heard to its end; false at once when no
// sound server takes it.
bool playPulseTone(uintc frequencyHz, uintc durationMs);

}  // namespace ui::x11
