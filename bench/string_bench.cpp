/*
 * Times the string class at copying, appending, searching, converting between UTF-16 and UTF-8,
 * and formatting. Shared inputs are built before the timed loops, so building them is not
 * measured, and DoNotOptimize keeps the compiler from dropping results that nothing else uses.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "kpl/string_kpl.h"

namespace {

using kpl::String;
using kpl::StringC;

// Chinese interface texts mixed with ASCII, as the program's files hold them.
String mixedText(std::size_t units) {
  const std::u16string piece = u"已工作:52 minutes, 距离休息:8 minutes; relax.mp3 ";
  std::u16string text;
  while (text.size() < units) text += piece;
  // The loop overshoots by less than one piece; the cut leaves exactly `units` code units. The
  // piece has no surrogate pairs, so no character is split.
  text.resize(units);
  return String(text.data(), static_cast<uintc>(text.size()));
}

void stringCopy(benchmark::State& state) {
  const String original = mixedText(64);
  for (auto _ : state) {
    String copy = original;
    benchmark::DoNotOptimize(copy.rawData());
  }
}
BENCHMARK(stringCopy);

void appendOneCharacterTo1000(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh string each iteration, so the cost of growing from empty is included.
    String s;
    for (int i = 0; i < 1000; ++i) s += static_cast<kpl::wchar>(u'a' + i % 26);
    benchmark::DoNotOptimize(s.rawData());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(appendOneCharacterTo1000);

void findIn10kText(benchmark::State& state) {
  String text = mixedText(10 * 1024);
  // The needle sits at the very end, so a forward search has to pass all 10240 units first.
  text.append(u"<needle/>");
  for (auto _ : state) benchmark::DoNotOptimize(text.find(u"<needle/>"));
  // Two bytes per UTF-16 unit: 10249 units count as 20498 bytes.
  state.SetBytesProcessed(state.iterations() * text.length() * 2);
}
BENCHMARK(findIn10kText);

void wideToUtf8(benchmark::State& state) {
  const String text = mixedText(10 * 1024);
  for (auto _ : state) {
    String utf8 = StringC::wstrToUtf8(text);
    benchmark::DoNotOptimize(utf8.rawData());
  }
  state.SetBytesProcessed(state.iterations() * text.length() * 2);
}
BENCHMARK(wideToUtf8);

void utf8ToWide(benchmark::State& state) {
  const String utf8 = StringC::wstrToUtf8(mixedText(10 * 1024));
  for (auto _ : state) {
    String text = StringC::utf8ToWStr(utf8);
    benchmark::DoNotOptimize(text.rawData());
  }
  state.SetBytesProcessed(state.iterations() * utf8.length());
}
BENCHMARK(utf8ToWide);

void formatStatusText(benchmark::State& state) {
  const String worked(u"1 hours,2 minutes");
  const String left(u"50 minutes,3 seconds");
  for (auto _ : state) {
    String s = StringC::format(u"已工作:%s\n距离休息:%s", worked.data(), left.data());
    benchmark::DoNotOptimize(s.rawData());
  }
}
BENCHMARK(formatStatusText);

}  // namespace
