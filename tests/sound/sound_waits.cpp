/*
 * Blocks the calling thread, either for a fixed time or by polling a sound about every 20 ms until
 * it stops or a steady-clock deadline passes.
 */
#include "sound_waits.h"

#include <chrono>
#include <thread>

namespace kpl::test {

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

bool waitStopped(ISound& sound, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (sound.isStopped() == 0) {
    if (std::chrono::steady_clock::now() > until) return false;
    sleepFor(0.02);
  }
  return true;
}

}  // namespace kpl::test
