// The cost of a sound action as the program makes it: the sound module loaded
// through the runtime, playing into a private PulseAudio null sink. The first
// benchmark plays each shipped sound once to its end and reports what that
// left in the process (resident memory, threads) and the CPU it took.
//   bench_sound [--benchmark_...]

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "kplinterface/kplinterface.h"
#include "kplsound/isound.h"
#include "support/pulse_server.h"

namespace {

namespace fs = std::filesystem;

kpl::ISound* g_sound = nullptr;

// What the process holds: resident memory and threads.
struct Footprint {
  double residentMb;
  double threads;
};

Footprint footprint() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  const auto threads = std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator());
  return {double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0), double(threads)};
}

// Taken before the module was loaded.
Footprint g_before{0, 0};

double processCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

std::u16string resource(const char* name) {
  const std::string path = (fs::read_symlink("/proc/self/exe").parent_path() / "resource" / name).string();
  return std::u16string(path.begin(), path.end());
}

// Each shipped sound once, to its end, as the program plays them in a rest.
void BM_PlayShippedSoundsOnce(benchmark::State& state) {
  for (auto _ : state) {
    const double cpuStart = processCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    for (const char* name : {"relaxNotice.mp3", "relax.mp3", "relaxEnd.mp3"}) {
      const std::u16string path = resource(name);
      if (g_sound->open(path.c_str()) != 1 || g_sound->play(0) != 1) {
        state.SkipWithError("a shipped sound does not play");
        return;
      }
      while (g_sound->isStopped() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    state.counters["cpu_ms_per_s"] = (processCpuSeconds() - cpuStart) * 1000.0 / wall.count();
  }
  const Footprint after = footprint();
  state.counters["rss_mb_before"] = g_before.residentMb;
  state.counters["rss_mb_after"] = after.residentMb;
  state.counters["threads_before"] = g_before.threads;
  state.counters["threads_after"] = after.threads;
}
BENCHMARK(BM_PlayShippedSoundsOnce)->Iterations(1)->Unit(benchmark::kSecond);

// What the program does to give the notice when a rest is put off.
void BM_OpenPlayCloseNotice(benchmark::State& state) {
  const std::u16string path = resource("relaxNotice.mp3");
  for (auto _ : state) {
    if (g_sound->open(path.c_str()) != 1 || g_sound->play(0) != 1) {
      state.SkipWithError("the notice sound does not play");
      break;
    }
    g_sound->close();
  }
}
BENCHMARK(BM_OpenPlayCloseNotice)->Unit(benchmark::kMillisecond);

// The same for the 48 s rest music, looping.
void BM_OpenLoopCloseRelax(benchmark::State& state) {
  const std::u16string path = resource("relax.mp3");
  for (auto _ : state) {
    if (g_sound->open(path.c_str()) != 1 || g_sound->play(1) != 1) {
      state.SkipWithError("the rest music does not play");
      break;
    }
    g_sound->close();
  }
}
BENCHMARK(BM_OpenLoopCloseRelax)->Unit(benchmark::kMillisecond);

// A missing file: the failure path of every sound action.
void BM_OpenMissingFile(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(g_sound->open(u"/nonexistent/relax.mp3"));
}
BENCHMARK(BM_OpenMissingFile)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  char pattern[] = "/tmp/bench-sound-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  int result = 1;
  {
    kpl::test::PulseServer server(pattern);
    g_before = footprint();
    void* out = nullptr;
    if (!server.waitReady()) {
      std::fprintf(stderr, "pulseaudio did not start:\n%s", server.log().c_str());
    } else if (kplICreateInstance(u"kplsound", u"1", 0, u"ISound", &out) != 1) {
      std::fprintf(stderr, "no ISound: last error %d\n", kplIGetLastError());
    } else {
      g_sound = static_cast<kpl::ISound*>(out);
      benchmark::RunSpecifiedBenchmarks();
      g_sound->release();
      result = 0;
    }
  }
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
  benchmark::Shutdown();
  return result;
}
