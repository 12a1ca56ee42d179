#pragma once
// Where a recording holds sound.

#include <cstdint>
#include <string>
#include <vector>

namespace kpl::test {

// A stretch of the recording that holds sound, in seconds.
struct SoundRun {
  double start;
  double seconds;
};

// The stretches of sound in mono samples at rate, found in windows of 5 ms: a
// window holds sound when its RMS is above threshold (of full scale).
std::vector<SoundRun> soundRuns(const std::vector<std::int16_t>& samples, int rate, double threshold = 0.05);

// The longest silence between two runs, in seconds (0 for fewer than two runs).
double longestGap(const std::vector<SoundRun>& runs);

// runs with the silences shorter than gap (seconds) between them filled.
std::vector<SoundRun> bridgeGaps(const std::vector<SoundRun>& runs, double gap);

// The runs as text for a failure message.
std::string describe(const std::vector<SoundRun>& runs);

}  // namespace kpl::test
