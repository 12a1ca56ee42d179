#pragma once
// A fixture with the services under test and an outside view of the desktop.

#include <gtest/gtest.h>

#include <memory>

#include "desktop_probe.h"
#include "x11_desktop.h"

namespace x11test {

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_desktop = ui::x11::X11Desktop::open();
    ASSERT_NE(m_desktop, nullptr) << "no X display: run under with-desktop.sh";
  }

  ui::x11::X11Desktop& desktop() { return *m_desktop; }

  // What the owner's event loop does each time round: the services' events, then the tasks they posted.
  void pumpOnce() {
    m_desktop->processEvents();
    m_desktop->runPosted();
  }
  // Polls the condition, letting the services handle their events in between.
  bool pumpUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    return waitUntil(
        [&] {
          pumpOnce();
          return condition();
        },
        limit);
  }

  DesktopProbe m_probe;
  std::unique_ptr<ui::x11::X11Desktop> m_desktop;
};

}  // namespace x11test
