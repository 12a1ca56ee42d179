// kpl::Sound against a recording fake device: the order of device calls, the
// results and the last errors of every operation.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fake_sound_device.h"
#include "kpl/assert_kpl.h"
#include "kplinterface/kplinterface.h"
#include "sound_kpl.h"

namespace kpl::test {
namespace {

using Calls = std::vector<std::string>;
using Mode = SoundDevice::Mode;

// An arbitrary code set before each test, so that an operation which touches the last error shows.
constexpr std::int32_t kSentinelCode = 4242;

// Puts a Sound holding one reference over a fake device that writes down every call as text. Tests
// set the fake's errors and values, run an operation and compare the trace, in which the number
// after a call's name is the id of the open device.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kplISetLastError(kSentinelCode, u"sentinel");
    sound = new Sound(device);
    void* out = nullptr;
    ASSERT_EQ(1, sound->queryInterface(u"ISound", &out));
  }
  void TearDown() override {
    if (sound != nullptr) sound->release();
  }

  // Opens a file and forgets the calls that took.
  void openFile() {
    // A fatal assertion in a helper leaves just the helper, so the calling test goes on after a
    // failure here.
    ASSERT_EQ(1, sound->open(u"a.mp3"));
    device.calls.clear();
  }

  // Checks that an operation left both the code and the text set in SetUp alone.
  void expectLastErrorUntouched() {
    EXPECT_EQ(kSentinelCode, kplIGetLastError());
    EXPECT_EQ(std::u16string(u"sentinel"), kplIGetLastErrorStr());
  }

  FakeSoundDevice device;
  Sound* sound = nullptr;
};

// addRef answers the new count and release the count before it drops: from one reference, two
// addRef calls give 2 and 3, and the releases give 3, 2 and 1.
TEST_F(SoundTest, CountsReferencesAndDestroysAtZero) {
  EXPECT_EQ(2, sound->addRef());
  EXPECT_EQ(3, sound->addRef());
  EXPECT_EQ(3, sound->release());
  EXPECT_EQ(2, sound->release());
  openFile();
  EXPECT_EQ(1, sound->release());  // destroys: stops and closes the open device
  // The object is gone, and TearDown would release it again if the pointer stayed.
  sound = nullptr;
  EXPECT_EQ((Calls{"stop 7", "close 7"}), device.calls);
}

TEST(SoundLifetime, NewObjectFirstReleaseReturnsOneAndDestroys) {
  FakeSoundDevice device;
  Sound* sound = new Sound(device);
  // Without the fixture's query a new object holds no reference, so the first addRef answers 1.
  EXPECT_EQ(1, sound->addRef());
  EXPECT_EQ(1, sound->release());
  EXPECT_TRUE(device.calls.empty());  // nothing was open, so nothing to close
}

// Names each case of a table after its label.
struct ByLabel {
  // Works for any case struct that has a label, which must itself be a valid GoogleTest parameter
  // name.
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& tested) const {
    return tested.param.label;
  }
};

struct NameCase {
  const char* label;
  const char16_t* name;
  std::int32_t result;
};

void PrintTo(const NameCase& c, std::ostream* os) {
  // A null name is one of the cases, and taking its length would read through the null pointer.
  if (c.name == nullptr) {
    *os << "null";
    return;
  }
  *os << '[' << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)) << ']';
}

class SoundQueryInterfaceTest : public SoundTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SoundQueryInterfaceTest, AnswersOnlyItsTwoNamesExactly) {
  void* out = &device;  // must be overwritten either way
  EXPECT_EQ(GetParam().result, sound->queryInterface(GetParam().name, &out));
  if (GetParam().result == 1) {
    EXPECT_EQ(static_cast<void*>(static_cast<ISound*>(sound)), out);
    // One reference from the fixture, one from the query and one from this call make 3. The two
    // releases leave the one that TearDown gives back.
    EXPECT_EQ(3, sound->addRef());  // the query added one
    sound->release();
    sound->release();
  } else {
    EXPECT_EQ(nullptr, out);
    // A refused query leaves the count at the fixture's 1, so this call makes it 2.
    EXPECT_EQ(2, sound->addRef());
    sound->release();
  }
}

INSTANTIATE_TEST_SUITE_P(Names, SoundQueryInterfaceTest,
                         ::testing::Values(NameCase{"IClass", u"IClass", 1}, NameCase{"ISound", u"ISound", 1},
                                           NameCase{"lowerCase", u"isound", 0},
                                           NameCase{"trailingSpace", u"ISound ", 0},
                                           NameCase{"prefix", u"ISoun", 0}, NameCase{"empty", u"", 0},
                                           NameCase{"null", nullptr, 0}),
                         ByLabel());

// The assertion handler below captures nothing, so it passes the failed expression out through
// this global.
std::string g_failedAssertion;

TEST_F(SoundTest, QueryInterfaceWithoutAResultLocationIsAFailedAssertion) {
  g_failedAssertion.clear();
  // The handler returns where it might have ended the program, so the query goes on and its answer
  // of 0 can be checked. The previous handler is put back before the expectations that follow.
  const AssertHandler previous =
      setAssertHandler([](const char* expression, const char*, int) { g_failedAssertion = expression; });
  EXPECT_EQ(0, sound->queryInterface(u"ISound", nullptr));
  setAssertHandler(previous);
  EXPECT_EQ("out != c_null", g_failedAssertion);
  EXPECT_EQ(2, sound->addRef());  // no reference was added
  sound->release();
}

TEST_F(SoundTest, OpenOnAClosedObjectOnlyOpens) {
  EXPECT_EQ(1, sound->open(u"/music/a.mp3"));
  EXPECT_EQ((Calls{"open /music/a.mp3"}), device.calls);
  expectLastErrorUntouched();
}

TEST_F(SoundTest, OpenTwiceClosesTheFirstDeviceBeforeOpeningTheSecond) {
  openFile();
  // The next open gets id 8, so the trace tells calls to the new device from calls to the old one,
  // which had 7.
  device.id = 8;
  EXPECT_EQ(1, sound->open(u"b.mp3"));
  EXPECT_EQ(1, sound->play(0));
  EXPECT_EQ((Calls{"stop 7", "close 7", "open b.mp3", "play once 8"}), device.calls);
}

TEST_F(SoundTest, FailedOpenRecordsTheDeviceTextAndLeavesTheObjectClosed) {
  openFile();
  device.openError = 0x102;
  EXPECT_EQ(0, sound->open(u"missing.mp3"));
  // The old sound is closed before the new open is tried, so a failure does not bring it back. The
  // trace is decimal: 258 is 0x102, and 256 is the size of the buffer offered for the text.
  EXPECT_EQ((Calls{"stop 7", "close 7", "open missing.mp3", "errorText 258 256"}), device.calls);
  EXPECT_EQ(0x102, kplIGetLastError());
  EXPECT_EQ(device.textOf(0x102), kplIGetLastErrorStr());

  device.calls.clear();
  EXPECT_EQ(1, sound->play(1));  // nothing open: nothing to start
  EXPECT_EQ(1, sound->isStopped());
  // play returns without reaching the device, while isStopped still asks it, with id 0.
  EXPECT_EQ((Calls{"mode 0"}), device.calls);
}

TEST_F(SoundTest, ErrorTextIsCutToTheBufferOf256) {
  // Of 300 characters, 255 remain, as the terminating null takes the last place in the buffer.
  device.textPrefix = std::u16string(300, u'x');
  device.openError = 5;
  EXPECT_EQ(0, sound->open(u"a.mp3"));
  EXPECT_EQ(std::u16string(255, u'x'), kplIGetLastErrorStr());
}

struct PlayCase {
  const char* label;
  std::int32_t repeat;
  const char* call;
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << "repeat " << c.repeat; }

class SoundPlayTest : public SoundTest, public ::testing::WithParamInterface<PlayCase> {};

// Zero plays once. The cases 1, 2 and -1 all loop without end, so the value is a flag and not a
// number of rounds.
TEST_P(SoundPlayTest, LoopsForEveryNonZeroRepeat) {
  openFile();
  EXPECT_EQ(1, sound->play(GetParam().repeat));
  EXPECT_EQ((Calls{GetParam().call}), device.calls);
  expectLastErrorUntouched();
}

INSTANTIATE_TEST_SUITE_P(Repeats, SoundPlayTest,
                         ::testing::Values(PlayCase{"once", 0, "play once 7"},
                                           PlayCase{"one", 1, "play loop 7"},
                                           PlayCase{"minusOne", -1, "play loop 7"},
                                           PlayCase{"two", 2, "play loop 7"}),
                         ByLabel());

TEST_F(SoundTest, FailedPlayRecordsTheDeviceText) {
  openFile();
  device.playError = 0x105;
  EXPECT_EQ(0, sound->play(0));
  // 261 is 0x105. The text is asked for after the failed call, with the code which that call gave.
  EXPECT_EQ((Calls{"play once 7", "errorText 261 256"}), device.calls);
  EXPECT_EQ(0x105, kplIGetLastError());
  EXPECT_EQ(device.textOf(0x105), kplIGetLastErrorStr());
}

// One operation that takes no arguments. name also serves as the word the fake writes into its
// trace, so it has to match that spelling.
struct ControlCase {
  const char* name;
  std::int32_t (ISound::*operation)();
};

void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class SoundControlTest : public SoundTest, public ::testing::WithParamInterface<ControlCase> {
 protected:
  // The operation is a pointer to a member of ISound, so the call goes through the interface as a
  // client's would.
  std::int32_t run() { return (static_cast<ISound*>(sound)->*GetParam().operation)(); }
};

TEST_P(SoundControlTest, ReportsTheDeviceAnswerWithoutALastError) {
  openFile();
  EXPECT_EQ(1, run());
  // The second run fails in the device. The operation then answers 0 and records nothing, unlike
  // open and play, which set the last error.
  device.controlError = 0x108;
  EXPECT_EQ(0, run());
  const std::string call = std::string(GetParam().name) + " 7";
  EXPECT_EQ((Calls{call, call}), device.calls);
  expectLastErrorUntouched();
}

TEST_P(SoundControlTest, DoesNothingAndSucceedsWhenNothingIsOpen) {
  // The fake would fail if it were asked, so an answer of 1 shows that the call did not depend on
  // it.
  device.controlError = 0x108;
  EXPECT_EQ(1, run());
  EXPECT_TRUE(device.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Operations, SoundControlTest,
                         ::testing::Values(ControlCase{"stop", &ISound::stop},
                                           ControlCase{"pause", &ISound::pause},
                                           ControlCase{"resume", &ISound::resume}),
                         [](const ::testing::TestParamInfo<ControlCase>& param) { return param.param.name; });

// What the device reports, as a mode and a query error, and what isStopped and isPaused must
// answer to it.
struct ModeCase {
  const char* label;
  Mode mode;
  uintc error;
  std::int32_t stopped;
  std::int32_t paused;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << "mode " << static_cast<int>(c.mode) << " error " << c.error;
}

class SoundModeTest : public SoundTest, public ::testing::WithParamInterface<ModeCase> {};

// A query error outweighs the mode: in queryFails the mode is playing, yet both answers are 1, so
// a caller waiting for the sound to stop does not wait forever. Each question asks the device
// afresh, hence two mode calls.
TEST_P(SoundModeTest, AnswersFromTheDeviceModeAndYesWhenItCannotTell) {
  openFile();
  device.currentMode = GetParam().mode;
  device.queryError = GetParam().error;
  EXPECT_EQ(GetParam().stopped, sound->isStopped());
  EXPECT_EQ(GetParam().paused, sound->isPaused());
  EXPECT_EQ((Calls{"mode 7", "mode 7"}), device.calls);
  expectLastErrorUntouched();
}

INSTANTIATE_TEST_SUITE_P(Modes, SoundModeTest,
                         ::testing::Values(ModeCase{"stopped", Mode::stopped, 0, 1, 0},
                                           ModeCase{"playing", Mode::playing, 0, 0, 0},
                                           ModeCase{"paused", Mode::paused, 0, 0, 1},
                                           ModeCase{"queryFails", Mode::playing, 0x109, 1, 1}),
                         ByLabel());

TEST_F(SoundTest, PositionAndLengthAreTheDeviceValuesOrZero) {
  openFile();
  // The largest 32-bit value must come back as it is, which a detour through a signed 32-bit type
  // would spoil.
  device.positionMs = 0xFFFFFFFFu;
  device.lengthMs = 48078;
  EXPECT_EQ(0xFFFFFFFFu, sound->getPosition());
  EXPECT_EQ(48078u, sound->getLength());
  // The values set above are still in the fake, so the zeros below come from the failed query.
  device.queryError = 0x109;
  EXPECT_EQ(0u, sound->getPosition());
  EXPECT_EQ(0u, sound->getLength());
  EXPECT_EQ((Calls{"position 7", "length 7", "position 7", "length 7"}), device.calls);
  expectLastErrorUntouched();
}

TEST_F(SoundTest, CloseStopsClosesAndLeavesNothingToAddress) {
  openFile();
  sound->close();
  // Closing a closed object adds no calls: the trace below holds one stop and one close.
  sound->close();  // harmless the second time
  EXPECT_EQ(1, sound->play(0));
  // The fake now has values to give, so zeros for position and length show that a closed object
  // does not pass on those of a device it no longer holds.
  device.positionMs = 5;
  device.lengthMs = 5;
  EXPECT_EQ(1, sound->isStopped());
  EXPECT_EQ(1, sound->isPaused());
  EXPECT_EQ(0u, sound->getPosition());
  EXPECT_EQ(0u, sound->getLength());
  // play is missing from the trace because it returns before reaching the device, while the four
  // queries do ask, with id 0.
  EXPECT_EQ((Calls{"stop 7", "close 7", "mode 0", "mode 0", "position 0", "length 0"}), device.calls);
}

}  // namespace
}  // namespace kpl::test
