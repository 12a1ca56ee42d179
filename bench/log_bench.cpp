// What a log line costs: one below the level (dropped before formatting) and
// one formatted, time-stamped and written to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "kpl/log_kpl.h"
#include "kpl/log_stream_kpl.h"

namespace {

void BM_DroppedDebugLine(benchmark::State& state) {
  kpl::setLogLevel(kpl::LogLevel::info);
  for (auto _ : state) kpl::logDebug("rest in %u seconds", 60u);
}
BENCHMARK(BM_DroppedDebugLine);

void BM_LineToStream(benchmark::State& state) {
  const int devNull = ::open("/dev/null", O_WRONLY);
  kpl::StreamLogSink sink(devNull);
  kpl::LogSink* const previous = kpl::setLogSink(&sink);
  for (auto _ : state) kpl::logInfo("rest ends after %u of %u seconds", 480u, 480u);
  kpl::setLogSink(previous);
  ::close(devNull);
}
BENCHMARK(BM_LineToStream);

}  // namespace
