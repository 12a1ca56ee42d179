// The parts of the services that need no desktop: title text and beep samples.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "sine_tone.h"
#include "utf8_text.h"

namespace x11test {
namespace {

using ui::x11::toUtf8;

// Checks two free functions by their results alone: UTF-16 to UTF-8 conversion against exact
// bytes, and generated sine samples by measuring length, pitch, peak and quiet ends. The tests
// share no state and can run in any order.
TEST(Utf8TextTest, ConvertsEveryKindOfUnit) {
  struct Case {
    std::u16string in;
    std::string out;
  };
  const Case cases[] = {
      {u"", ""},
      {u"Windows Task Manager", "Windows Task Manager"},
      {u"Caf\u00e9", "Caf\xc3\xa9"},
      {u"kplAskDlg\u00a0", "kplAskDlg\xc2\xa0"},
      {u"任务", "\xe4\xbb\xbb\xe5\x8a\xa1"},
      {u"\U0001F600", "\xf0\x9f\x98\x80"},
      {u"\uffff", "\xef\xbf\xbf"},
      {std::u16string(1, u'\0'), std::string(1, '\0')},
      // Unpaired surrogates cannot be UTF-8; they become U+FFFD.
      {std::u16string{char16_t(0xD83D)}, "\xef\xbf\xbd"},
      {std::u16string{char16_t(0xDE00), u'a'},
       "\xef\xbf\xbd"
       "a"},
      {std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}, "\xef\xbf\xbd\xf0\x9f\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(toUtf8(c.in), c.out) << "input of " << c.in.size() << " units";
}

// Frequency estimated from upward zero crossings.
double measuredFrequency(const std::vector<std::int16_t>& samples, unsigned rate) {
  // A tone that starts at zero has no negative sample before its first rise, so that rise goes
  // uncounted: one second of 1000 Hz gives about 999 crossings, read as 999 Hz.
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
  }
  // An empty vector would make this 0.0 / 0.0, so the length must be checked before calling.
  return crossings * double(rate) / double(samples.size());
}

TEST(SineToneTest, HasTheAskedPitchLengthAndLevelWithoutClicks) {
  struct Case {
    uintc hz;
    uintc ms;
    uintc rate;
  };
  const Case cases[] = {{1000, 1000, 48000}, {500, 1000, 48000}, {37, 200, 48000}, {440, 250, 44100}};
  for (const Case& c : cases) {
    const std::vector<std::int16_t> tone = ui::x11::sineTone(c.hz, c.ms, c.rate);
    ASSERT_EQ(tone.size(), std::size_t(c.rate) * c.ms / 1000) << c.hz;
    // One crossing more or less shifts a 200 ms result by 5 Hz, hence the fixed part: 37 Hz runs
    // 7.4 cycles, 7 crossings read as 35 Hz, within the allowed 5.74.
    EXPECT_NEAR(measuredFrequency(tone, c.rate), c.hz, c.hz * 0.02 + 5.0) << c.hz;
    int peak = 0;
    for (std::int16_t s : tone) peak = std::max(peak, std::abs(int(s)));
    EXPECT_NEAR(peak, 32767 * ui::x11::c_toneAmplitude, 200) << c.hz;
    // Fades: the first and last samples are (near) silent.
    EXPECT_LE(std::abs(int(tone.front())), 50) << c.hz;
    EXPECT_LE(std::abs(int(tone.back())), 200) << c.hz;
  }
}

TEST(SineToneTest, ShortAndEmptyTones) {
  EXPECT_TRUE(ui::x11::sineTone(1000, 0).empty());
  const std::vector<std::int16_t> blip = ui::x11::sineTone(1000, 1);  // shorter than both fades
  // No rate is passed, so 48 samples for 1 ms pins the default at 48000.
  EXPECT_EQ(blip.size(), 48u);
  for (std::int16_t s : blip) EXPECT_LE(std::abs(int(s)), 32767 * ui::x11::c_toneAmplitude + 1);
}

}  // namespace
}  // namespace x11test
