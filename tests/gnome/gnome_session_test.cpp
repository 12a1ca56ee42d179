// A GNOME Wayland session: GNOME among the desktop names and a Wayland display.
#include <gtest/gtest.h>

#include "gnome_session.h"

namespace {

struct SessionRow {
  const char* currentDesktop;
  // Null and "" both count as having no Wayland display.
  const char* waylandDisplay;
  bool gnomeWayland;
};

class GnomeSession : public testing::TestWithParam<SessionRow> {};

TEST_P(GnomeSession, NeedsGnomeAmongTheNamesAndAWaylandDisplay) {
  EXPECT_EQ(platform::gnome::isGnomeWayland(GetParam().currentDesktop, GetParam().waylandDisplay),
            GetParam().gnomeWayland);
}

// GNOME must equal one whole name of the colon-separated list: "ubuntu:GNOME" passes, while
// "GNOME-Classic" and "KDE:GNOMEish" do not, so a substring search would fail here. A null list
// gives false.
INSTANTIATE_TEST_SUITE_P(
    Sessions, GnomeSession,
    testing::Values(SessionRow{"GNOME", "wayland-0", true}, SessionRow{"ubuntu:GNOME", "wayland-0", true},
                    SessionRow{"GNOME", nullptr, false}, SessionRow{"GNOME", "", false},
                    SessionRow{"GNOME-Classic", "wayland-0", false}, SessionRow{"sway", "wayland-1", false},
                    SessionRow{nullptr, "wayland-0", false}, SessionRow{"KDE:GNOMEish", "wayland-0", false}));

}  // namespace
