// The cost of a sound action as the program makes it: the sound module loaded
// through the runtime, playing into a private PulseAudio null sink.
//   bench_sound [--benchmark_...]

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kplinterface/kplinterface.h"
#include "kplsound/isound.h"
#include "support/pulse_server.h"

namespace {

namespace fs = std::filesystem;

kpl::ISound* g_sound = nullptr;

std::u16string resource(const char* name) {
  const std::string path = (fs::read_symlink("/proc/self/exe").parent_path() / "resource" / name).string();
  return std::u16string(path.begin(), path.end());
}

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
