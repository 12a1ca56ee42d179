/*
 * Times duration texts and the formatting and parsing of a local time stamp. The stamp benchmarks
 * fix the process's time zone before their loops, so the machine's own setting does not matter.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include "kpl/time_kpl.h"

namespace {

void durationText(benchmark::State& state) {
  // From zero to the 32-bit maximum; 90061 is one day, hour, minute and second.
  const kpl::TimeCount counts[] = {kpl::TimeCount(0), kpl::TimeCount(59), kpl::TimeCount(3601),
                                   kpl::TimeCount(90061), kpl::TimeCount(4294967295u)};
  for (auto _ : state) {
    for (const kpl::TimeCount& count : counts) benchmark::DoNotOptimize(count.toStr());
  }
  state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(durationText);

void formatStamp(benchmark::State& state) {
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  // 12:58:51 UTC, which is 14:58:51 in Berlin's summer time.
  const kpl::Time time(1370523531);
  for (auto _ : state) benchmark::DoNotOptimize(time.format(u"%Y-%m-%d %H-%M-%S"));
}
BENCHMARK(formatStamp);

void parseStamp(benchmark::State& state) {
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  const kpl::String text(u"2013-06-06 14-58-51");
  for (auto _ : state) benchmark::DoNotOptimize(kpl::getTimeFromStr(text, u"%Y-%m-%d %H-%M-%S"));
}
BENCHMARK(parseStamp);

}  // namespace
