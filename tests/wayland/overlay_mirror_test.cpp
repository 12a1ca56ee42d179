// The rest windows' mirror on a real compositor: Qt widgets (Qt's offscreen
// platform, as no X server is needed for their painting) drawn into the
// overlay surfaces of both outputs, in the order shown, and given the seat's keys.
#include "overlay_mirror.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <chrono>
#include <thread>

#include "qt_wayland_connection.h"
#include "support/child_process.h"
#include "virtual_pointer.h"

namespace {

// Two colours side by side: a wrong offset on either output shows.
class HalvesWidget : public QWidget {
 public:
  HalvesWidget(QColor left, QColor right) : m_left(left), m_right(right) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(0, 0, width() / 2, height(), m_left);
    painter.fillRect(width() / 2, 0, width() - width() / 2, height(), m_right);
  }

 private:
  QColor m_left;
  QColor m_right;
};

class OverlayMirrorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test_wayland_mirror";
    static char* argv[] = {name, nullptr};
    application = new QApplication(argc, argv);
  }
  static void TearDownTestSuite() {
    delete application;
    application = nullptr;
  }

  void SetUp() override {
    auto connection = wayland::Connection::open();
    ASSERT_NE(connection, nullptr);
    driver = std::make_unique<platform::qt_x11::QtWaylandConnection>(std::move(connection));
    mirror = std::make_unique<platform::qt_x11::OverlayMirror>(driver->connection(), [this] { ++inputs; });
  }

  // Runs Qt's event loop (which drives the connection) until `condition` holds.
  static bool serveUntil(const std::function<bool()>& condition,
                         std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  static bool run(std::vector<std::string> argv) {
    kpl::test::ChildProcess tool(std::move(argv));
    serveUntil([&tool] { return !tool.isRunning(); });
    return tool.wait() == 0;
  }

  static QRgb screenAt(int x, int y) {
    const std::string path = "/tmp/quillrest-mirror-test-" + std::to_string(getpid()) + ".png";
    if (!run({"grim", "-g", std::to_string(x) + "," + std::to_string(y) + " 1x1", path})) return 0;
    const QImage shot(QString::fromStdString(path));
    unlink(path.c_str());
    return shot.isNull() ? 0 : shot.pixel(0, 0) & 0xffffff;
  }

 public:
  static bool shows(int x, int y, QColor colour) {
    return serveUntil([&] { return screenAt(x, y) == (colour.rgb() & 0xffffff); });
  }

 protected:
  static QApplication* application;
  std::unique_ptr<platform::qt_x11::QtWaylandConnection> driver;
  std::unique_ptr<platform::qt_x11::OverlayMirror> mirror;
  int inputs = 0;
};

QApplication* OverlayMirrorTest::application = nullptr;

struct Spot {
  int x;
  int y;
  QColor colour;
};

void expectShown(std::initializer_list<Spot> spots) {
  for (const Spot& spot : spots) {
    SCOPED_TRACE(std::to_string(spot.x) + "," + std::to_string(spot.y));
    EXPECT_TRUE(OverlayMirrorTest::shows(spot.x, spot.y, spot.colour));
  }
}

TEST_F(OverlayMirrorTest, AWindowOverBothOutputsShowsItsOwnPartOnEachAndTheNewerOneOnTop) {
  const QColor red(200, 40, 40), blue(40, 40, 200), green(40, 200, 40), white(250, 250, 250);
  HalvesWidget lock(red, blue);
  lock.setGeometry(0, 0, 2560, 800);
  lock.show();
  mirror->mirror(lock, true);
  // Each output's corners: a part drawn at another's offset shows the wrong half.
  expectShown({{20, 20, red}, {1260, 780, red}, {1300, 20, blue}, {2540, 780, blue}});

  // Across the outputs' border, shown later: above the first on both outputs.
  HalvesWidget question(green, white);
  question.setGeometry(1180, 300, 200, 100);
  question.show();
  mirror->mirror(question, true);
  expectShown({{1200, 350, green}, {1360, 350, white}, {1100, 350, red}});

  mirror->unmirror(question);
  expectShown({{1200, 350, red}});
  mirror->unmirror(lock);
}

TEST_F(OverlayMirrorTest, KeysGoToTheFocusedControlOfTheNewestWindowThatTakesThem) {
  QWidget lock;
  lock.setGeometry(0, 0, 1280, 800);
  QWidget question;
  question.setGeometry(500, 300, 300, 100);
  auto* edit = new QLineEdit(&question);
  edit->setGeometry(10, 10, 200, 30);
  edit->setFocus();
  QWidget notice;
  notice.setGeometry(1100, 700, 100, 50);
  for (QWidget* window : {&lock, &question, &notice}) window->show();
  mirror->mirror(lock, true);
  mirror->mirror(question, true);
  // Newest of all, but it takes no keys.
  mirror->mirror(notice, false);
  // Once the surfaces are on the screen.
  serveUntil([] { return false; }, std::chrono::milliseconds(500));
  ASSERT_TRUE(run({"wtype", "42"}));
  EXPECT_TRUE(serveUntil([edit] { return edit->text() == "42"; })) << edit->text().toStdString();
  EXPECT_EQ(inputs, 2);
  for (QWidget* window : {&lock, &question, &notice}) mirror->unmirror(*window);
}

TEST_F(OverlayMirrorTest, AClickReachesTheButtonUnderItInTheTopmostWindow) {
  wayland::test::VirtualPointer pointer(2560, 800);
  ASSERT_TRUE(pointer.ok()) << "no virtual pointer manager";
  QWidget lock;
  lock.setGeometry(0, 0, 1280, 800);
  auto* behind = new QPushButton("behind", &lock);
  behind->setGeometry(300, 200, 100, 30);
  QWidget question;
  question.setGeometry(200, 150, 400, 200);
  auto* button = new QPushButton("Cancel", &question);
  button->setGeometry(100, 50, 100, 30);
  int clicks = 0;
  int clicksBehind = 0;
  QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
  QObject::connect(behind, &QPushButton::clicked, [&clicksBehind] { ++clicksBehind; });
  lock.show();
  question.show();
  mirror->mirror(lock, true);
  mirror->mirror(question, true);
  // The seat's pointer (made above) and the surfaces, once on the screen.
  serveUntil([] { return false; }, std::chrono::milliseconds(500));
  const int before = inputs;
  // The question's button lies over the lock's at (300..400, 200..230).
  pointer.moveTo(350, 215);
  serveUntil([] { return false; }, std::chrono::milliseconds(100));
  pointer.click(BTN_LEFT);
  EXPECT_TRUE(serveUntil([&clicks] { return clicks == 1; }));
  EXPECT_EQ(clicksBehind, 0);
  EXPECT_EQ(inputs, before + 1);
  for (QWidget* window : {&lock, &question}) mirror->unmirror(*window);
}

}  // namespace
