// The clocks agree with each other, and the beep sounds only the tones a PC
// speaker takes.

#include "desktop_fixture.h"
#include "tone_range.h"

namespace win32test {
namespace {

TEST(ToneRangeTest, SoundsOnlyWhatASpeakerBeepTakes) {
  struct Case {
    uintc frequencyHz;
    uintc durationMs;
    bool sounded;
  };
  const Case cases[] = {
      {36, 100, false},    {37, 100, true}, {1000, 1000, true}, {32767, 100, true},
      {32768, 100, false}, {0, 100, false}, {500, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::win32::isSoundableTone(c.frequencyHz, c.durationMs), c.sounded)
        << c.frequencyHz << " Hz for " << c.durationMs << " ms";
  }
}

using ClocksTest = DesktopTest;

TEST_F(ClocksTest, TickCountAndUptimeAgree) {
  const std::uint64_t before = m_desktop.uptimeSeconds();
  const uintc tick = m_desktop.tickCount();
  const std::uint64_t after = m_desktop.uptimeSeconds();
  EXPECT_LE(before, after);
  // The tick count wraps at 2^32 ms; the uptime's milliseconds, cut the same way, are at most
  // one second behind it (the uptime is whole seconds).
  const uintc sinceBefore = tick - static_cast<uintc>(before * 1000);
  EXPECT_LT(sinceBefore, static_cast<uintc>((after - before + 1) * 1000));
}

}  // namespace
}  // namespace win32test
