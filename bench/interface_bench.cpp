// The component runtime's hot paths: creating an object from a module that is
// already loaded, and recording and reading the last error.

#include <benchmark/benchmark.h>

#include "kplinterface/iclass.h"
#include "kplinterface/kplinterface.h"

namespace {

// kpltest_good-1.so is one of the test components, built next to this benchmark.
void createInstanceOfLoadedModule(benchmark::State& state) {
  void* out = nullptr;
  if (kplICreateInstance(u"kpltest_good", u"1", 0, u"ITest", &out) == 0) {
    state.SkipWithError("kpltest_good-1.so is not next to the benchmark (build the tests)");
    return;
  }
  static_cast<kpl::IClass*>(out)->release();
  for (auto _ : state) {
    kplICreateInstance(u"kpltest_good", u"1", 0, u"ITest", &out);
    static_cast<kpl::IClass*>(out)->release();
  }
}
BENCHMARK(createInstanceOfLoadedModule);

void setAndReadLastError(benchmark::State& state) {
  for (auto _ : state) {
    kplISetLastError(2, u"file not found");
    benchmark::DoNotOptimize(kplIGetLastError());
    benchmark::DoNotOptimize(kplIGetLastErrorStr());
  }
}
BENCHMARK(setAndReadLastError);

}  // namespace
