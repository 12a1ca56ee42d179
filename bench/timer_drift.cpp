// Drift of the Qt back end's one-second window timer against the wall clock
// (CLOCK_MONOTONIC). The program counts ticks, not seconds, so every late
// tick stretches a work period: run it for 600 ticks or more.
//
//   QT_QPA_PLATFORM=offscreen bench_timer_drift 600

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "qt_backend.h"
#include "ui/application.h"
#include "ui/dialog.h"

namespace {

double monotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

const ui::DialogTemplate& benchTemplate() {
  static const ui::DialogTemplate templ{1, u"timer drift", 50, 20, u"MS Shell Dlg", 8, 0, {}};
  return templ;
}

class Ticker : public ui::Dialog {
 public:
  explicit Ticker(int ticks) : Dialog(benchTemplate()), m_ticks(ticks) {}
  std::vector<double> at;  // monotonic time of every tick, the start first

 protected:
  bool onInitDialog() override {
    at.push_back(monotonicMs());
    setTimer(0, 1000);
    return true;
  }
  void onTimer(int) override {
    at.push_back(monotonicMs());
    if (static_cast<int>(at.size()) > m_ticks) destroy();
  }

 private:
  int m_ticks;
};

}  // namespace

int main(int argc, char** argv) {
  const int ticks = argc > 1 ? std::atoi(argv[1]) : 600;
  if (ticks <= 0) {
    std::fprintf(stderr, "usage: %s TICKS (>= 600 recommended)\n", argv[0]);
    return 2;
  }
  ui::qt::QtBackend backend(argc, argv);
  ui::setBackend(&backend);
  ui::Application app;
  Ticker ticker(ticks);
  ticker.create();
  // The ticker is the main window: it ends the loop by destroying itself after the last tick.
  app.setMainWindow(&ticker);
  backend.runEventLoop();
  ui::setBackend(nullptr);

  const std::vector<double>& at = ticker.at;
  double maxLate = 0;
  double maxEarly = 0;
  for (std::size_t i = 1; i < at.size(); ++i) {
    const double late = at[i] - at[0] - 1000.0 * static_cast<double>(i);
    maxLate = std::max(maxLate, late);
    maxEarly = std::min(maxEarly, late);
  }
  const double elapsed = at.back() - at.front();
  const double drift = elapsed - 1000.0 * ticks;
  std::printf("ticks: %d\nelapsed: %.3f s\ndrift: %+.3f ms total, %+.4f ms per tick (%+.5f %%)\n", ticks,
              elapsed / 1000.0, drift, drift / ticks, drift / (10.0 * ticks));
  std::printf("worst tick: %+.3f ms late, %+.3f ms early against its ideal time\n", maxLate, maxEarly);
  std::printf("a 52-minute work period (3120 ticks) would last %+.3f s longer\n",
              drift / ticks * 3120 / 1000.0);
  return 0;
}
