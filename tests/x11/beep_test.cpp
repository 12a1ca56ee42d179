// Beeps: a tone on the sound server, or the X bell where there is none.

// Google Test goes first: Xlib macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "desktop_fixture.h"
#include "support/pulse_server.h"

namespace x11test {
namespace {

using Clock = std::chrono::steady_clock;

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = getenv(name)) m_old = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (m_old) {
      setenv(m_name, m_old->c_str(), 1);
    } else {
      unsetenv(m_name);
    }
  }

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

std::string makeTempDir() {
  char pattern[] = "/tmp/quillrest-beep.XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "";
}

// Power of one frequency in the samples (Goertzel).
double powerAt(const std::vector<std::int16_t>& samples, double hz, double rate) {
  const double k = 2.0 * std::cos(2.0 * 3.14159265358979323846 * hz / rate);
  double s1 = 0, s2 = 0;
  for (std::int16_t x : samples) {
    const double s0 = x + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// A PulseAudio server of the test's own, with a null sink whose monitor we record.
class PulseBeepTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    m_dir = makeTempDir();
    ASSERT_FALSE(m_dir.empty());
    m_server = std::make_unique<kpl::test::PulseServer>(m_dir);
    ASSERT_TRUE(m_server->waitReady()) << "the private PulseAudio server did not start:\n" << m_server->log();
  }

  void TearDown() override {
    m_server.reset();
    std::error_code ignored;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ignored);
  }

  std::vector<std::int16_t> recordWhile(const std::function<void()>& action) {
    kpl::test::Recorder recorder(m_dir + "/take.raw", 48000);
    EXPECT_TRUE(recorder.waitRecording()) << "parecord records nothing";
    action();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    recorder.stop();
    return recorder.samples();
  }

  std::string m_dir;
  // Points this process, and so the beeps, at the private server.
  std::unique_ptr<kpl::test::PulseServer> m_server;
};

TEST_F(PulseBeepTest, PlaysTheToneOnTheDefaultOutputAndReturnsWhenItEnds) {
  struct Case {
    uintc hz;
    uintc ms;
  };
  for (const Case c : {Case{1000, 400}, Case{500, 400}}) {
    Clock::duration took{};
    const std::vector<std::int16_t> take = recordWhile([&] {
      const Clock::time_point start = Clock::now();
      desktop().beep(c.hz, c.ms);
      took = Clock::now() - start;
    });
    EXPECT_GE(took, std::chrono::milliseconds(c.ms)) << c.hz << " Hz returned before the tone ended";
    // The tone spans from the first to the last loud sample.
    std::size_t first = take.size(), last = 0;
    for (std::size_t i = 0; i < take.size(); ++i) {
      if (std::abs(int(take[i])) > 3000) {
        first = std::min(first, i);
        last = i;
      }
    }
    ASSERT_LT(first, last) << c.hz << " Hz: nothing was heard";
    // The recording may miss the tone's first part: the null sink renders ahead of time, and
    // when the beep's stream joins, the sink rewinds to mix it in, but what its monitor has
    // already handed to the recorder stays silence. On a loaded machine the sink runs further
    // ahead (41 ms were seen missing), so the start gets more room than the end.
    const double heardMs = double(last - first) / 48.0;
    EXPECT_GE(heardMs, c.ms - 100.0) << c.hz << " Hz: length of the tone";
    EXPECT_LE(heardMs, c.ms + 40.0) << c.hz << " Hz: length of the tone";
    EXPECT_GT(powerAt(take, c.hz, 48000), 100.0 * powerAt(take, c.hz * 1.5, 48000)) << c.hz << " Hz: pitch";
  }
}

class BellBeepTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    ASSERT_TRUE(XkbQueryExtension(m_probe.display(), &opcode, &m_xkbEvent, &error, &major, &minor));
    (void)event;
    XkbSelectEvents(m_probe.display(), XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSync(m_probe.display(), False);
  }

  // The bells the server rang since the last call: (pitch, duration).
  std::vector<std::pair<int, int>> bells() {
    std::vector<std::pair<int, int>> rung;
    XSync(m_probe.display(), False);
    while (XPending(m_probe.display())) {
      XEvent e{};
      XNextEvent(m_probe.display(), &e);
      if (e.type == m_xkbEvent) {
        const XkbEvent& xkb = reinterpret_cast<const XkbEvent&>(e);
        if (xkb.any.xkb_type == XkbBellNotify) rung.emplace_back(xkb.bell.pitch, xkb.bell.duration);
      }
    }
    return rung;
  }

  XKeyboardState keyboard() const {
    XKeyboardState state{};
    XGetKeyboardControl(m_probe.display(), &state);
    return state;
  }

  int m_xkbEvent = 0;
  // No sound server at all: the address leads nowhere, and nothing is spawned.
  ScopedEnv m_noServer{"PULSE_SERVER", "unix:/nonexistent/quillrest-no-sound-server"};
};

TEST_F(BellBeepTest, RingsTheBellWithThatPitchForThatLong) {
  const XKeyboardState before = keyboard();
  for (const std::pair<uintc, uintc>& beep : {std::pair<uintc, uintc>{1000, 300}, {500, 200}}) {
    const Clock::time_point start = Clock::now();
    desktop().beep(beep.first, beep.second);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(beep.second))
        << "returned before the tone ended";
    EXPECT_EQ(bells(), (std::vector<std::pair<int, int>>{{int(beep.first), int(beep.second)}}));
  }
  const XKeyboardState after = keyboard();
  EXPECT_EQ(after.bell_pitch, before.bell_pitch) << "the user's bell is left as it was";
  EXPECT_EQ(after.bell_duration, before.bell_duration);
}

TEST_F(BellBeepTest, TonesOutsideTheBeepRangeAreNotSounded) {
  for (const std::pair<uintc, uintc>& beep :
       {std::pair<uintc, uintc>{36, 200}, {32768, 200}, {0, 200}, {1000, 0}}) {
    desktop().beep(beep.first, beep.second);
    EXPECT_TRUE(bells().empty()) << beep.first << " Hz, " << beep.second << " ms";
  }
}

}  // namespace
}  // namespace x11test
