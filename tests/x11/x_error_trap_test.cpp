// Errors on the services' own connections: trapped in nested scopes, logged
// when no scope asked for them, never the end of the process.

// Google Test goes first: Xlib macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <X11/Xproto.h>

#include <memory>
#include <string>
#include <vector>

#include "kpl/log_kpl.h"
#include "support/log_capture.h"
#include "x_error_trap.h"

namespace x11test {
namespace {

using ui::x11::XErrorTrap;

// Provokes X protocol errors on a connection of its own and checks where each one ends up: in the
// trap whose scope sent the request, or in the log if no trap was open. Requests are buffered and
// their errors arrive later, so a result counts only after sync() or XSync. The two ids differ so
// that a log line can be matched to its request.
constexpr Window c_noSuchWindow = 0x3fffff1;
constexpr Pixmap c_noSuchPixmap = 0x3fffff2;

class XErrorTrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_display = XOpenDisplay(nullptr);
    ASSERT_NE(m_display, nullptr) << "no X display: run under with-desktop.sh";
    XErrorTrap::adopt(m_display);
    m_log = std::make_unique<kpl_test::LogCapture>();
  }
  // Also runs when SetUp failed, hence the null check. Closing can still bring in late errors, so
  // the connection is forgotten only afterwards.
  void TearDown() override {
    m_log.reset();
    if (m_display == nullptr) return;
    XCloseDisplay(m_display);
    XErrorTrap::forget(m_display);
  }

  // Requests the server refuses, each with its own error code.
  void badWindow() const { XMapWindow(m_display, c_noSuchWindow); }
  void badPixmap() const { XFreePixmap(m_display, c_noSuchPixmap); }

  Display* m_display = nullptr;
  std::unique_ptr<kpl_test::LogCapture> m_log;
};

TEST_F(XErrorTrapTest, NestedTrapsEachSeeTheErrorsOfTheirOwnScope) {
  XErrorTrap outer(m_display);
  badWindow();
  {
    XErrorTrap inner(m_display);
    // This sync is what fetches the reply to the earlier badWindow(), so the error arrives while
    // inner is open yet must go to outer.
    EXPECT_EQ(inner.sync(), Success) << "the outer scope's error is not the inner one's";
    badPixmap();
    EXPECT_EQ(inner.sync(), BadPixmap);
  }
  {
    XErrorTrap closedUnsynced(m_display);
    badPixmap();  // answered only after this trap closed
  }
  EXPECT_EQ(outer.sync(), BadWindow) << "the outer trap still collects after the inner ones closed";
  // The message is evaluated only on failure, so front() is never called on an empty list.
  EXPECT_TRUE(m_log->lines().empty()) << "trapped errors are not logged: " << m_log->lines().front();
}

TEST_F(XErrorTrapTest, AnOuterTrapMissesNoErrorRaisedAfterAnInnerOneClosed) {
  XErrorTrap outer(m_display);
  {
    XErrorTrap inner(m_display);
    badPixmap();
    EXPECT_EQ(inner.sync(), BadPixmap);
  }
  EXPECT_EQ(outer.sync(), Success) << "the inner trap's error stays its own";
  badWindow();
  EXPECT_EQ(outer.sync(), BadWindow);
}

TEST_F(XErrorTrapTest, UntrappedErrorsAreLoggedAndTheConnectionGoesOn) {
  badWindow();
  {
    XErrorTrap trap(m_display);
    badPixmap();
    EXPECT_EQ(trap.sync(), BadPixmap);
  }
  badPixmap();
  // Nothing else waits for the last badPixmap(), whose error would otherwise not have been logged
  // yet.
  XSync(m_display, False);
  // Has to stop the test on a mismatch, because the loop below indexes expected by the number of
  // log lines.
  ASSERT_EQ(m_log->lines().size(), 2u) << "the two errors outside the trap";
  const struct {
    std::string error;
    // The closing full stop keeps a request number from matching the start of a longer one, as 8
    // would match 81.
    std::string request;
    std::string resource;
  } expected[] = {
      {"X error " + std::to_string(BadWindow), "request " + std::to_string(X_MapWindow) + ".", "0x3fffff1"},
      {"X error " + std::to_string(BadPixmap), "request " + std::to_string(X_FreePixmap) + ".", "0x3fffff2"},
  };
  for (std::size_t i = 0; i < m_log->lines().size(); ++i) {
    EXPECT_NE(m_log->lines()[i].find(expected[i].error), std::string::npos) << m_log->lines()[i];
    EXPECT_NE(m_log->lines()[i].find(expected[i].request), std::string::npos) << m_log->lines()[i];
    EXPECT_NE(m_log->lines()[i].find(expected[i].resource), std::string::npos) << m_log->lines()[i];
  }
  EXPECT_NE(XInternAtom(m_display, "WM_NAME", True), static_cast<Atom>(None))
      << "the connection still answers";
}

}  // namespace
}  // namespace x11test
