// The sound module as the Windows program gets it, from the component runtime,
// under Wine: what it plays is heard in the rig's sink, and what MCI refuses
// is the last error with MCI's own text. Without a sound server (the driver's
// run of the WithoutServer tests) it stays silent and nothing hangs.

#include <gtest/gtest.h>
#include <windows.h>
// mmsystem.h builds on windows.h.
#include <mmsystem.h>

#include <chrono>
#include <string>

#include "create_sound.h"
#include "kplinterface/kplinterface.h"
#include "kplsound/isound.h"
#include "mci_rig.h"
#include "sound_waits.h"

namespace kpl::test {
namespace {

std::u16string mciText(std::int32_t error) {
  wchar_t text[MAXERRORLENGTH] = {};
  if (!mciGetErrorStringW(static_cast<MCIERROR>(error), text, MAXERRORLENGTH)) return u"(MCI has no text)";
  return std::u16string(text, text + wcslen(text));
}

// The last error is an MCI error with its text.
void expectLastMciError() {
  const std::int32_t error = kplIGetLastError();
  EXPECT_NE(0, error);
  EXPECT_EQ(mciText(error), std::u16string(kplIGetLastErrorStr())) << "error " << error;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const double kBudget = std::chrono::duration<double>(kSoundCallBudget).count();

// Whether sound's device answers at once again within seconds: an open it gave
// up waiting for may hold its thread a while longer, but not for ever.
bool answersAgainWithin(ISound& sound, double seconds) {
  const auto start = std::chrono::steady_clock::now();
  while (secondsSince(start) < seconds) {
    const auto asked = std::chrono::steady_clock::now();
    sound.isStopped();
    if (secondsSince(asked) < 0.5) return true;
  }
  return false;
}

class MciModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sound = createSound();
    ASSERT_NE(nullptr, sound) << "last error " << kplIGetLastError();
  }
  void TearDown() override {
    if (sound != nullptr) sound->release();
  }

  MciRig rig;
  ISound* sound = nullptr;
};

TEST_F(MciModuleTest, PlaysTheShippedNoticeAndAWavOnceForTheirLength) {
  for (const std::u16string& path : {rig.shippedSound("relaxNotice.mp3"), rig.tone(0.5, ToneFormat::wav)}) {
    const std::string name(path.begin(), path.end());
    const std::string why = rig.startHearing();
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_EQ(1, sound->open(path.c_str())) << name << ": last error " << kplIGetLastError();
    const double length = double(sound->getLength()) / 1000.0;
    ASSERT_EQ(1, sound->play(0)) << name;
    ASSERT_TRUE(waitStopped(*sound, length + 3.0)) << name;
    const std::vector<SoundRun> runs = rig.heard();
    ASSERT_FALSE(runs.empty()) << name << " was not heard";
    EXPECT_NEAR(length, runs.back().start + runs.back().seconds - runs.front().start, 0.25)
        << name << describe(runs);
  }
}

TEST_F(MciModuleTest, AMissingFileIsTheLastErrorWithMciText) {
  for (const char16_t* file : {u"missing.mp3", u"missing.wav"}) {
    const std::u16string path = rig.tone(0.5, ToneFormat::wav) + u".not-" + file;  // beside the tones
    kplISetLastError(0, u"");
    EXPECT_EQ(0, sound->open(path.c_str()));
    expectLastMciError();
    EXPECT_EQ(1, sound->isStopped());
    EXPECT_EQ(1, sound->play(0));  // nothing open: nothing to start
  }
}

TEST_F(MciModuleTest, WithoutServerTheShippedSoundFailsToOpenWithinTheBudget) {
  kplISetLastError(0, u"");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(0, sound->open(rig.shippedSound("relaxNotice.mp3").c_str()));
  EXPECT_LT(secondsSince(start), kBudget + 0.5);
  expectLastMciError();
  EXPECT_EQ(1, sound->play(1));
  EXPECT_EQ(1, sound->isStopped());
  EXPECT_TRUE(answersAgainWithin(*sound, 10.0));
}

// waveaudio opens a WAV without an output to play it on; its play then fails
// at once, and the device stays stopped.
TEST_F(MciModuleTest, WithoutServerAWavStaysStopped) {
  if (sound->open(rig.tone(0.5, ToneFormat::wav).c_str()) == 0) {
    expectLastMciError();
  } else {
    const auto start = std::chrono::steady_clock::now();
    sound->play(1);
    EXPECT_TRUE(waitStopped(*sound, 1.0));
    EXPECT_LT(secondsSince(start), kBudget + 0.5);
  }
  EXPECT_TRUE(answersAgainWithin(*sound, 10.0));
}

}  // namespace
}  // namespace kpl::test
