/*
 * Opens real connections to the test session's sway and checks what it offers, its outputs, and
 * the news of an output that is added. The last test needs no compositor: it opens a name that
 * leads nowhere and a socket that stays silent.
 */
#include "wayland_connection.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "sway_session.h"

namespace {

TEST(WaylandConnectionTest, SwayOffersLayerShellOutputPowerSeatAndTwoOutputsSideBySide) {
  const auto connection = wayland::Connection::open();
  ASSERT_NE(connection, nullptr) << "no compositor at WAYLAND_DISPLAY";
  const wayland::Offers offers = connection->offers();
  EXPECT_TRUE(offers.layerShell);
  EXPECT_TRUE(offers.outputPower);
  EXPECT_TRUE(offers.seat);
  EXPECT_TRUE(offers.xdgOutput);
  EXPECT_TRUE(offers.shortcutsInhibit);
  ASSERT_EQ(offers.outputs, 2);
  std::vector<wayland::Output> outputs = connection->outputs();
  ASSERT_EQ(outputs.size(), 2u);
  // The outputs may be announced in either order; sorted by x, the left one is first.
  std::sort(outputs.begin(), outputs.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
  // x, y, width, height: the second starts at 1280, where the first ends, so the layout is
  // 2560x800.
  const int expected[2][4] = {{0, 0, 1280, 800}, {1280, 0, 1280, 800}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(outputs[i].x, expected[i][0]);
    EXPECT_EQ(outputs[i].y, expected[i][1]);
    EXPECT_EQ(outputs[i].width, expected[i][2]);
    EXPECT_EQ(outputs[i].height, expected[i][3]);
  }
}

// The new output belongs to the session, not to this connection, and is not removed here. A test
// that expects two outputs must run before this one if they share a session.
TEST(WaylandConnectionTest, AnOutputThatComesIsDescribedAndReported) {
  const auto connection = wayland::Connection::open();
  ASSERT_NE(connection, nullptr);
  int changes = 0;
  connection->onOutputsChanged([&changes] { ++changes; });
  ASSERT_EQ(wayland::test::runServed(*connection, {"swaymsg", "-q", "create_output"}), 0);
  // swaymsg may end before the new output has been described to this connection, so it is pumped
  // further.
  EXPECT_TRUE(wayland::test::pumpUntil(*connection, [&] { return connection->outputs().size() == 3; }));
  EXPECT_GT(changes, 0);
}

TEST(WaylandConnectionTest, NoCompositorOrASilentOneGivesNoConnection) {
  EXPECT_EQ(wayland::Connection::open("quillrest-no-such-display"), nullptr);

  // A socket that takes the connection and never answers.
  const std::string path = "/tmp/quillrest-silent-compositor-" + std::to_string(getpid());
  const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // Nothing calls accept: the kernel completes the connection from the backlog, so the connect
  // succeeds and only the answer is missing.
  ASSERT_EQ(listen(listening, 1), 0);
  // Instead of waiting for ever (the test's time limit would tell).
  EXPECT_EQ(wayland::Connection::open(path.c_str()), nullptr);
  close(listening);
  // Closing the socket leaves its file behind.
  unlink(path.c_str());
}

}  // namespace
