// kpl::Sound over the platform's sound device, playing into the rig's output:
// what is heard, for how long, and what the state queries answer meanwhile.
// The same tests run against every back end; the rig says where they differ.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "sound_kpl.h"
#include "sound_rig.h"
#include "sound_waits.h"

namespace kpl::test {
namespace {

// heard seconds are within slack of expected, or up to the rig's shortfall
// for each of starts less.
void expectHeardFor(double expected, double heard, double slack, const std::vector<SoundRun>& runs,
                    int starts = 1) {
  // For expected 2.0, slack 0.12 and two starts, a shortfall of 0.2 asks for more than 1.48 s and
  // less than 2.12 s. The shortfall widens the lower bound alone, since a device that loses the
  // start of a sound cannot make it longer.
  EXPECT_GT(heard, expected - slack - starts * rigTraits().shortfall) << describe(runs);
  EXPECT_LT(heard, expected + slack) << describe(runs);
}

// Gives each test a fresh rig, a Sound over that rig's device and a running recording. Tests drive
// the Sound in real time, and call heard once the playing is over to compare the recording with
// the answers they got meanwhile.
class SoundContractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig = newSoundRig();
    // A new Sound counts no references. The query below takes the first one, which TearDown gives
    // back.
    sound = new Sound(rig->device());
    void* out = nullptr;
    ASSERT_EQ(1, sound->queryInterface(u"ISound", &out));
    // Hearing has to start before a test plays anything, or the beginning of its sound would be
    // missing from the runs.
    const std::string why = rig->startHearing();
    ASSERT_TRUE(why.empty()) << why;
  }
  void TearDown() override {
    // The Sound goes first: destroying it stops and closes what is still open on a device that the
    // rig owns.
    if (sound != nullptr) sound->release();
    rig.reset();
  }

  std::int32_t openTone(double seconds, ToneFormat format) {
    // The string that tone returns is a temporary that lives until open has returned.
    return sound->open(rig->tone(seconds, format).c_str());
  }

  std::unique_ptr<SoundRig> rig;
  Sound* sound = nullptr;
};

class SoundFormatTest : public SoundContractTest, public ::testing::WithParamInterface<ToneFormat> {};

TEST_P(SoundFormatTest, PlaysOnceForTheFileLengthWithAPositionThatOnlyGrowsThenReportsStopped) {
  ASSERT_EQ(1, openTone(1.5, GetParam()));
  EXPECT_EQ(1, sound->isStopped());  // open, not yet playing
  EXPECT_EQ(0, sound->isPaused());
  const std::uint64_t length = sound->getLength();
  EXPECT_NEAR(1500.0, double(length), 60.0);
  EXPECT_LE(sound->getPosition(), 20u);

  ASSERT_EQ(1, sound->play(0));
  EXPECT_EQ(0, sound->isStopped());
  EXPECT_EQ(0, sound->isPaused());
  std::uint64_t last = 0;
  // A hundred looks 30 ms apart cover at least 3 s, twice the length of the tone, so the loop ends
  // even if the sound does not.
  for (int look = 0; look < 100 && sound->isStopped() == 0; ++look) {
    const std::uint64_t position = sound->getPosition();
    EXPECT_GE(position, last) << "look " << look;
    EXPECT_LE(position, length) << "look " << look;
    last = position;
    sleepFor(0.03);
  }
  ASSERT_TRUE(waitStopped(*sound, 5.0)) << "still playing long after the end";
  // Once the end is reached the position rests exactly on the length; it does not fall back to 0.
  EXPECT_EQ(length, sound->getPosition());

  const std::vector<SoundRun> runs = rig->heard();
  // A single run means that the tone was heard without a break.
  ASSERT_EQ(1u, runs.size()) << describe(runs);
  expectHeardFor(1.5, runs[0].seconds, 0.1, runs);
}

TEST_P(SoundFormatTest, LoopPlaysOnPastTheEndUntilClose) {
  ASSERT_EQ(1, openTone(1.0, GetParam()));
  ASSERT_EQ(1, sound->play(1));
  // 3.4 s of a 1 s tone passes the loop points at about 1, 2 and 3 s and ends inside the fourth
  // round.
  sleepFor(3.4);
  EXPECT_EQ(0, sound->isStopped());
  EXPECT_EQ(0, sound->isPaused());
  EXPECT_LT(sound->getPosition(), sound->getLength());  // within the current round
  sound->close();
  EXPECT_EQ(1, sound->isStopped());
  EXPECT_EQ(0u, sound->getLength());

  const std::vector<SoundRun> runs = rig->heard();
  ASSERT_FALSE(runs.empty());
  EXPECT_LT(longestGap(runs), rigTraits().loopGap) << "a gap at a loop point:" << describe(runs);
  // The span from the first start to the last end is measured, not the sum of the runs, so short
  // gaps at the loop points do not count as lost time.
  expectHeardFor(3.4, runs.back().start + runs.back().seconds - runs.front().start, 0.25, runs);
}

// The formats come from the rig linked into the program, so the PulseAudio rig gets four sets of
// these tests and the Wine rig two.
INSTANTIATE_TEST_SUITE_P(Formats, SoundFormatTest, ::testing::ValuesIn(rigTraits().formats),
                         [](const ::testing::TestParamInfo<ToneFormat>& param) {
                           return extensionOf(param.param);
                         });

TEST_F(SoundContractTest, PauseSilencesAndResumeGoesOnWhereItStopped) {
  ASSERT_EQ(1, openTone(2.0, ToneFormat::wav));
  ASSERT_EQ(1, sound->play(0));
  sleepFor(0.6);
  ASSERT_EQ(1, sound->pause());
  EXPECT_EQ(1, sound->isPaused());
  EXPECT_EQ(0, sound->isStopped());
  const std::uint64_t pausedAt = sound->getPosition();
  EXPECT_NEAR(600.0, double(pausedAt), rigTraits().positionSlack);
  sleepFor(1.0);
  // The position may settle by up to 30 ms after the pause, but a sound still playing would have
  // moved on by 1000 ms.
  EXPECT_NEAR(double(pausedAt), double(sound->getPosition()), 30.0);
  EXPECT_EQ(1, sound->isPaused());

  ASSERT_EQ(1, sound->resume());
  EXPECT_EQ(0, sound->isPaused());
  EXPECT_EQ(0, sound->isStopped());
  ASSERT_TRUE(waitStopped(*sound, 5.0));

  const std::vector<SoundRun> runs = rig->heard();
  ASSERT_EQ(2u, runs.size()) << describe(runs);
  // The pause splits the tone into two runs that together last as long as the file. Resuming
  // counts as a second start, so the shortfall is allowed twice.
  expectHeardFor(2.0, runs[0].seconds + runs[1].seconds, 0.12, runs, 2);
  // The silence between the runs is the 1 s slept while paused.
  EXPECT_NEAR(1.0, runs[1].start - (runs[0].start + runs[0].seconds), 0.2) << describe(runs);
}

TEST_F(SoundContractTest, PlayAfterTheEndStartsTheFileAgain) {
  ASSERT_EQ(1, openTone(0.8, ToneFormat::mp3));
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(1, sound->play(0));
    EXPECT_EQ(0, sound->isStopped());
    ASSERT_TRUE(waitStopped(*sound, 5.0)) << "round " << round;
    // The pause keeps the rounds apart in the recording. The Wine rig bridges silences shorter
    // than 0.25 s, so rounds played back to back could be heard as one run.
    sleepFor(0.5);
  }
  const std::vector<SoundRun> runs = rig->heard();
  ASSERT_EQ(2u, runs.size()) << describe(runs);
  expectHeardFor(0.8, runs[0].seconds, 0.1, runs);
  expectHeardFor(0.8, runs[1].seconds, 0.1, runs);
}

TEST_F(SoundContractTest, StopSilencesALoopAndPlayGoesOnFromThere) {
  ASSERT_EQ(1, openTone(1.0, ToneFormat::wav));
  ASSERT_EQ(1, sound->play(1));
  sleepFor(1.5);
  ASSERT_EQ(1, sound->stop());
  EXPECT_EQ(1, sound->isStopped());
  EXPECT_EQ(0, sound->isPaused());
  const std::uint64_t stoppedAt = sound->getPosition();
  EXPECT_NEAR(500.0, double(stoppedAt), rigTraits().positionSlack);  // half way through the second round
  sleepFor(1.0);
  EXPECT_EQ(1, sound->isStopped());
  // A stopped position must not move at all, so the comparison is exact, unlike the tolerance
  // given to a paused one.
  EXPECT_EQ(stoppedAt, sound->getPosition());

  ASSERT_EQ(1, sound->play(0));  // the rest of the round, once
  ASSERT_TRUE(waitStopped(*sound, 5.0));

  const std::vector<SoundRun> runs = rig->heard();
  ASSERT_EQ(2u, runs.size()) << describe(runs);
  expectHeardFor(1.5, runs[0].seconds, 0.2, runs);
  // Stopped at 500 ms, the 1 s tone has 0.5 s left. Starting from the beginning would be heard as
  // 1.0 s and fail.
  expectHeardFor(1.0 - double(stoppedAt) / 1000.0, runs[1].seconds, 0.1, runs);
}

TEST_F(SoundContractTest, ANewOpenEndsThePreviousSound) {
  ASSERT_EQ(1, openTone(5.0, ToneFormat::wav));
  ASSERT_EQ(1, sound->play(0));
  sleepFor(0.8);
  // There is no close before this open. Making the tone happens before open is called, so on the
  // PulseAudio rig the long tone goes on sounding while the tools run.
  ASSERT_EQ(1, openTone(0.5, ToneFormat::mp3));
  EXPECT_EQ(1, sound->isStopped());
  ASSERT_EQ(1, sound->play(0));
  ASSERT_TRUE(waitStopped(*sound, 5.0));

  // The long tone is cut at the second open; the short one follows.
  const std::vector<SoundRun> runs = rig->heard();
  ASSERT_FALSE(runs.empty());
  double total = 0;
  for (const SoundRun& run : runs) total += run.seconds;
  // The sleep and the short tone make 1.3 s, and preparing the second file adds a little. Slack of
  // 0.5 covers that, while a long tone left uncut would bring 5 s and fail.
  expectHeardFor(1.5, total, 0.5, runs, 2);
}

// A sound among the program's resources with the bounds, in milliseconds, that its length must lie
// in.
struct ShippedSound {
  const char* file;
  std::uint64_t minMs;
  std::uint64_t maxMs;
};

// GoogleTest finds this by argument lookup and shows the file name for a failed case where it
// would otherwise dump the bytes of the struct.
void PrintTo(const ShippedSound& s, std::ostream* os) { *os << s.file; }

class ShippedSoundTest : public SoundContractTest, public ::testing::WithParamInterface<ShippedSound> {};

TEST_P(ShippedSoundTest, OpensWithItsLengthAndIsHeard) {
  ASSERT_EQ(1, sound->open(rig->shippedSound(GetParam().file).c_str()));
  const std::uint64_t length = sound->getLength();
  EXPECT_GE(length, GetParam().minMs);
  EXPECT_LE(length, GetParam().maxMs);
  ASSERT_EQ(1, sound->play(0));
  sleepFor(1.5);  // relax.mp3 starts softly
  sound->close();
  // The check asks for some sound above the threshold and not for a duration, because how loud
  // these recordings are from moment to moment is not fixed like a tone.
  EXPECT_FALSE(rig->heard().empty()) << "silent";
}

INSTANTIATE_TEST_SUITE_P(Resource, ShippedSoundTest,
                         ::testing::Values(ShippedSound{"relax.mp3", 30000, 60000},
                                           ShippedSound{"relaxNotice.mp3", 200, 3000},
                                           ShippedSound{"relaxEnd.mp3", 500, 5000}),
                         [](const ::testing::TestParamInfo<ShippedSound>& param) {
                           const std::string file = param.param.file;
                           // GoogleTest accepts letters, digits and underscores in a parameter
                           // name, so the dot and the extension are cut off.
                           return file.substr(0, file.find('.'));
                         });

}  // namespace
}  // namespace kpl::test
