// The Linux sound device beyond the contract: what playing costs the process.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "audio_fixture.h"

namespace kpl::test {
namespace {

namespace fs = std::filesystem;

std::size_t threadCount() {
  return std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator());
}

// The device's connection, decoding and streams share its one thread: neither
// libsndfile nor libpulse may start threads of their own.
TEST_F(SoundBackendTest, PlayingTheShippedSoundsAddsOneThreadOnly) {
  const std::size_t before = threadCount();
  PulseSoundDevice another;
  Sound* playing = new Sound(another);
  void* out = nullptr;
  ASSERT_EQ(1, playing->queryInterface(u"ISound", &out));
  for (const char* file : {"relaxNotice.mp3", "relaxEnd.mp3", "relax.mp3"}) {
    ASSERT_EQ(1, playing->open(rig->shippedSound(file).c_str())) << file;
    ASSERT_EQ(1, playing->play(0)) << file;
    sleepFor(0.5);
    EXPECT_EQ(before + 1, threadCount()) << file;
  }
  playing->release();
}

}  // namespace
}  // namespace kpl::test
