// One sampling pass of pane shells, as the runtime makes it every tick: the
// process table read once from /proc, each shell's tree walked, every
// process of it read, the shell's arguments and environment. Over 1, 10 and
// 50 panes of a live forest the benchmark starts (each pane a shell with a
// child, a grandchild and a second child), beside one snapshot of the same
// facts by ps, run and read in the same benchmark. Counters: the pass's
// time per pane, ps's time, and vs_ps, ps's time over the pass's.

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "PaneTick.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int most_panes = 50;

// The pane shells, started once and killed with their groups at exit.
class Forest {
 public:
  Forest() {
    for (int pane = 0; pane < most_panes; ++pane) {
      posix_spawnattr_t attributes;
      posix_spawnattr_init(&attributes);
      posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
      const char* const arguments[] = {"sh", "-c", "sh -c 'sleep 1000; :' & sleep 1000 & wait", nullptr};
      pid_t pid = -1;
      if (posix_spawn(&pid, "/bin/sh", nullptr, &attributes, const_cast<char**>(arguments), environ) == 0) {
        shells_.push_back(pid);
      }
      posix_spawnattr_destroy(&attributes);
    }
  }
  ~Forest() {
    for (const pid_t shell : shells_) ::kill(-shell, SIGKILL);
    for (const pid_t shell : shells_) ::waitpid(shell, nullptr, 0);
  }

  // Once every shell has its three descendants.
  bool grown(const vorlix::ProcessSampler& sampler) const {
    for (int attempt = 0; attempt < 500; ++attempt) {
      const auto children = vorlix::ProcessSampler::childrenByParent(sampler.listProcesses());
      bool all = shells_.size() == most_panes;
      for (const pid_t shell : shells_) all = all && vorlix::ProcessSampler::descendants(shell, children).size() == 3;
      if (all) return true;
      ::usleep(10'000);
    }
    return false;
  }

  std::span<const std::int32_t> panes(int count) const { return {shells_.data(), static_cast<std::size_t>(count)}; }

 private:
  std::vector<std::int32_t> shells_;
};

const Forest& forest() {
  static const Forest started;
  return started;
}

// One ps snapshot, run and read whole; negative when it failed.
double psSnapshot() {
  const Clock::time_point start = Clock::now();
  FILE* const pipe = ::popen("ps -e -o pid=,ppid=,rss=,cputime=,comm=,args=", "r");
  if (pipe == nullptr) return -1;
  char buffer[65536];
  while (std::fread(buffer, 1, sizeof buffer, pipe) > 0) {
  }
  if (::pclose(pipe) != 0) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void SamplingPass(benchmark::State& state) {
  const vorlix::ProcessSampler sampler;
  if (!forest().grown(sampler)) return state.SkipWithError("the forest did not grow");
  const std::span<const std::int32_t> panes = forest().panes(static_cast<int>(state.range(0)));
  double total = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const std::vector<vorlix::tools::PaneReading> readings = vorlix::tools::samplePanes(sampler, panes);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(readings.data());
    if (readings.size() != panes.size()) return state.SkipWithError("a pane was not read");
    state.SetIterationTime(seconds);
    total += seconds;
  }
  constexpr int snapshots = 10;
  double theirs = 0;
  for (int i = 0; i < snapshots; ++i) {
    const double seconds = psSnapshot();
    if (seconds < 0) return state.SkipWithError("ps failed");
    theirs += seconds;
  }
  const double pass = total / static_cast<double>(state.iterations());
  state.counters["per_pane_us"] = pass / static_cast<double>(panes.size()) * 1e6;
  state.counters["ps_ms"] = theirs / snapshots * 1e3;
  state.counters["vs_ps"] = theirs / snapshots / pass;
}
BENCHMARK(SamplingPass)->ArgName("panes")->Arg(1)->Arg(10)->Arg(most_panes)->UseManualTime()->Unit(
    benchmark::kMicrosecond);

}  // namespace
