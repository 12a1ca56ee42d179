/*
 * Turns raw samples into a list of loud stretches and measures or tidies that list. soundRuns
 * produces the runs in order of time without overlap, and longestGap and bridgeGaps rely on that
 * order because they compare each run with the one before it. No state is kept between calls.
 */
#include "sound_runs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kpl::test {

std::vector<SoundRun> soundRuns(const std::vector<std::int16_t>& samples, int rate, double threshold) {
  // The division drops the remainder: 44100 gives windows of 220 samples. A rate below 200 gives
  // 0, which would keep the loop below from advancing, hence the early return.
  const std::size_t window = static_cast<std::size_t>(rate) / 200;  // 5 ms
  std::vector<SoundRun> runs;
  if (window == 0) return runs;
  bool inRun = false;
  // Samples at the end that do not fill a window are ignored.
  for (std::size_t begin = 0; begin + window <= samples.size(); begin += window) {
    double sum = 0;
    for (std::size_t i = begin; i < begin + window; ++i) sum += double(samples[i]) * samples[i];
    const bool loud = std::sqrt(sum / double(window)) / 32768.0 > threshold;
    const double at = double(begin) / rate;
    if (loud && !inRun) runs.push_back({at, 0});
    // The length is worked out anew from the run's start, so it extends to the end of the latest
    // loud window.
    if (loud) runs.back().seconds = at + double(window) / rate - runs.back().start;
    inRun = loud;
  }
  return runs;
}

double longestGap(const std::vector<SoundRun>& runs) {
  double longest = 0;
  for (std::size_t i = 1; i < runs.size(); ++i) {
    longest = std::max(longest, runs[i].start - (runs[i - 1].start + runs[i - 1].seconds));
  }
  return longest;
}

std::vector<SoundRun> bridgeGaps(const std::vector<SoundRun>& runs, double gap) {
  std::vector<SoundRun> bridged;
  for (const SoundRun& run : runs) {
    if (!bridged.empty() && run.start - (bridged.back().start + bridged.back().seconds) < gap) {
      // With a gap of 0.25, runs of 0 +1.0 and 1.1 +0.5 become 0 +1.6. A silence of exactly gap
      // stays.
      bridged.back().seconds = run.start + run.seconds - bridged.back().start;
    } else {
      bridged.push_back(run);
    }
  }
  return bridged;
}

std::string describe(const std::vector<SoundRun>& runs) {
  std::string text;
  for (const SoundRun& run : runs) {
    text += " [" + std::to_string(run.start) + " +" + std::to_string(run.seconds) + "]";
  }
  return text.empty() ? " none" : text;
}

}  // namespace kpl::test
