// Building the palette's index of the commands on the current search path,
// beside bash listing the same folders' commands with compgen -c, a process
// per listing, in the same run. Counters are seconds per build: ours
// (scan_s), bash's (compgen_s) and vs_compgen, ours over bash's; names is how
// many names the scan found.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "base/Environment.h"
#include "terminal/palette/TerminalInputCommandIndex.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double compgenSeconds() {
  const auto start = Clock::now();
  FILE* const listing = ::popen("bash -c 'compgen -c'", "r");
  char buffer[65536];
  while (std::fread(buffer, 1, sizeof buffer, listing) > 0) {
  }
  ::pclose(listing);
  return seconds(start);
}

void commandIndexBuild(benchmark::State& state) {
  double scan = 0;
  double compgen = 0;
  std::size_t names = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const auto found = vorlix::TerminalInputCommandIndex::scanExecutables(vorlix::Environment::process());
    scan += seconds(start);
    names = found.size();
    benchmark::DoNotOptimize(found);
    state.PauseTiming();
    compgen += compgenSeconds();
    state.ResumeTiming();
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["scan_s"] = scan / runs;
  state.counters["compgen_s"] = compgen / runs;
  state.counters["vs_compgen"] = scan / compgen;
  state.counters["names"] = static_cast<double>(names);
}
BENCHMARK(commandIndexBuild)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
