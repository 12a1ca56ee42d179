#pragma once
// Plays a tone on the desktop's default sound output through the sound
// server (PulseAudio, or PipeWire's PulseAudio service).

#include <chrono>

#include "kpl/types_kpl.h"

namespace ui::x11 {

// Time for reaching the server and setting the stream up; a server that
// answers at all answers within milliseconds.
constexpr std::chrono::milliseconds c_toneSetupBudget{1000};
// Time beyond the tone's own length for the server to say it has played it.
// The stream asks for a latency of 0.1 s, but a busy machine or a null sink
// may take two seconds more, and giving up cuts the tone off; a server frozen
// before the tone costs only the setup budget.
constexpr std::chrono::milliseconds c_toneDrainBudget{5000};

// Returns when the tone has been heard to its end: true. False at once when no
// sound server takes it, and false within those budgets when the server does
// not answer (a frozen server would otherwise hold the caller for as long as
// its client library's own time-outs, about half a minute).
bool playPulseTone(uintc frequencyHz, uintc durationMs);

}  // namespace ui::x11
