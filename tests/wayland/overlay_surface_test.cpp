/*
 * Puts overlay surfaces on the two outputs of a real compositor and checks what can be seen and
 * typed there. A surface reports ready, is drawn, and reports ready again once it can take another
 * picture; the tests pump the connection between these steps, as nothing arrives otherwise.
 * Colours are read back with grim and keys are sent with wtype, both run as separate programs.
 */
#include "overlay_surface.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <QImage>
#include <cstring>

#include "sway_session.h"

namespace {

// Keeps presses and drops releases, so that the list's indexes follow the keys typed.
class RecordedSeat : public wayland::SeatEvents {
 public:
  void key(wl_surface*, const wayland::KeyEvent& event) override {
    if (event.pressed) presses.push_back(event);
  }
  void pointer(const wayland::PointerEvent&) override {}
  std::vector<wayland::KeyEvent> presses;
};

class OverlaySurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection = wayland::Connection::open();
    ASSERT_NE(connection, nullptr);
    connection->setSeatEvents(&seat);
    outputs = connection->outputs();
    // The tests index outputs 0 and 1 directly, so the set-up stops here with any other number.
    ASSERT_EQ(outputs.size(), 2u);
  }

  std::unique_ptr<wayland::OverlaySurface> surfaceOn(const wayland::Output& output,
                                                     wayland::OverlayKeys keys) {
    // All surfaces of a test share this one counter, so a test with two surfaces waits for a total
    // of two.
    return std::make_unique<wayland::OverlaySurface>(*connection, output, keys, [this] { ++readies; });
  }

  static void fill(wayland::ShmBuffer& buffer, std::uint32_t argb) {
    for (int y = 0; y < buffer.height(); ++y) {
      // The stride is in bytes, so the row's start is found on the byte pointer before the cast to
      // 32-bit pixels.
      auto* row = reinterpret_cast<std::uint32_t*>(buffer.pixels() + y * buffer.stride());
      std::fill(row, row + buffer.width(), argb);
    }
  }

  // The colour grim sees at a point of the layout.
  QRgb screenAt(int x, int y) {
    // The process id keeps test processes running at the same time from sharing a picture.
    const std::string path = "/tmp/quillrest-overlay-test-" + std::to_string(getpid()) + ".png";
    EXPECT_EQ(wayland::test::runServed(
                  *connection, {"grim", "-g", std::to_string(x) + "," + std::to_string(y) + " 1x1", path}),
              0);
    const QImage shot(QString::fromStdString(path));
    unlink(path.c_str());
    // The alpha byte is masked off, so expected colours must be masked too. A picture that can't
    // be read gives 0, the same as black.
    return shot.isNull() ? 0 : shot.pixel(0, 0) & 0xffffff;
  }

  std::unique_ptr<wayland::Connection> connection;
  RecordedSeat seat;
  std::vector<wayland::Output> outputs;
  int readies = 0;
};

TEST_F(OverlaySurfaceTest, EachOutputsSurfaceCoversItsOutputAboveTheBarInTheColourDrawn) {
  // Opaque and different, so a surface shown on the wrong output fails the check.
  const std::uint32_t colours[2] = {0xffc03030, 0xff3030c0};
  std::vector<std::unique_ptr<wayland::OverlaySurface>> surfaces;
  for (const wayland::Output& output : outputs)
    surfaces.push_back(surfaceOn(output, wayland::OverlayKeys::none));
  ASSERT_TRUE(wayland::test::pumpUntil(*connection, [this] { return readies >= 2; }));
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    EXPECT_EQ(surfaces[i]->width(), outputs[i].width);
    EXPECT_EQ(surfaces[i]->height(), outputs[i].height);
    EXPECT_TRUE(surfaces[i]->draw([&](wayland::ShmBuffer& buffer) { fill(buffer, colours[i]); }));
  }
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    SCOPED_TRACE(i);
    // The bar's top edge and the middle.
    EXPECT_TRUE(wayland::test::pumpUntil(*connection, [&] {
      // Asked again and again, because a drawn picture reaches the screen some time after draw
      // returns. The middle is then read just once.
      return screenAt(outputs[i].x + 5, outputs[i].y + 5) == (colours[i] & 0xffffff);
    }));
    EXPECT_EQ(screenAt(outputs[i].x + outputs[i].width / 2, outputs[i].y + outputs[i].height / 2),
              colours[i] & 0xffffff);
  }
}

TEST_F(OverlaySurfaceTest, APictureWaitsForTheFrameBeforeAndReadyFollows) {
  const auto surface = surfaceOn(outputs[0], wayland::OverlayKeys::none);
  // The first ready comes before anything is drawn; the second, below, follows the first picture.
  ASSERT_TRUE(wayland::test::pumpUntil(*connection, [this] { return readies == 1; }));
  int painted = 0;
  const auto paint = [&painted](wayland::ShmBuffer& buffer) {
    ++painted;
    fill(buffer, 0xff000000);
  };
  EXPECT_TRUE(surface->draw(paint));
  // Still on its way: the next one waits.
  EXPECT_FALSE(surface->draw(paint));
  // The refused draw returned false without calling the painter at all.
  EXPECT_EQ(painted, 1);
  EXPECT_TRUE(wayland::test::pumpUntil(*connection, [this] { return readies == 2; }));
  EXPECT_TRUE(surface->draw(paint));
  EXPECT_EQ(painted, 2);
}

TEST_F(OverlaySurfaceTest, AnExclusiveSurfaceGetsTheKeysWithTheirModifiersAndTextAndANoneSurfaceNone) {
  auto surface = surfaceOn(outputs[1], wayland::OverlayKeys::none);
  ASSERT_TRUE(wayland::test::pumpUntil(*connection, [this] { return readies == 1; }));
  surface->draw([](wayland::ShmBuffer& buffer) { fill(buffer, 0xff000000); });
  ASSERT_EQ(wayland::test::runServed(*connection, {"wtype", "x"}), 0);
  // The condition never holds, so this serves the connection for the full 300 ms: a key sent by
  // mistake gets time to arrive before the list is found empty.
  wayland::test::pumpUntil(
      *connection, [] { return false; }, std::chrono::milliseconds(300));
  EXPECT_TRUE(seat.presses.empty()) << "a notice's surface got a key";

  // Takes effect with the next picture.
  surface->setKeys(wayland::OverlayKeys::exclusive);
  // Draw refuses while the picture before is still on its way, so it is tried until one is taken;
  // that picture carries the new key setting.
  ASSERT_TRUE(wayland::test::pumpUntil(*connection, [&] {
    return surface->draw([](wayland::ShmBuffer& buffer) { fill(buffer, 0xff000000); });
  }));
  wayland::test::pumpUntil(
      *connection, [] { return false; }, std::chrono::milliseconds(300));
  // Holds ctrl and alt, presses u, lets both go and types 7. The modifiers show in the flags of u
  // and not as presses of their own, so u is at index 0 and 7 at index 1.
  ASSERT_EQ(wayland::test::runServed(
                *connection, {"wtype", "-M", "ctrl", "-M", "alt", "-k", "u", "-m", "alt", "-m", "ctrl", "7"}),
            0);
  ASSERT_TRUE(wayland::test::pumpUntil(*connection, [this] { return seat.presses.size() >= 2; }));
  const wayland::KeyEvent& hotkey = seat.presses[0];
  EXPECT_EQ(hotkey.keysym, static_cast<std::uint32_t>(XKB_KEY_u));
  EXPECT_TRUE(hotkey.control);
  EXPECT_TRUE(hotkey.alt);
  EXPECT_FALSE(hotkey.shift);
  const wayland::KeyEvent& digit = seat.presses[1];
  EXPECT_EQ(digit.keysym, static_cast<std::uint32_t>(XKB_KEY_7));
  EXPECT_EQ(digit.text, "7");
  // The modifiers were let go before the 7, so a flag still set here would be a stale one.
  EXPECT_FALSE(digit.control);
}

}  // namespace
