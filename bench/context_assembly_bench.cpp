// Assembling the system context of a project with 20 extra projects in
// scope and 10 visible tabs of 100 KiB recent text each: cold (one
// character of one tab changed each time, so that the tabs block renders
// again) and warm (the same tabs, served by the tabs cache); beside them,
// in the same run, the floor: cutting the same ten texts to their tails
// alone. Counter vs_floor: the warm assembly's time over the floor's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "agent/context/AgentContextAssembler.h"
#include "agent/tools/AgentToolRunner.h"

namespace {

using Assembler = vorlix::AgentContextAssembler;
using Clock = std::chrono::steady_clock;

constexpr int extra_count = 20;
constexpr int tab_count = 10;
constexpr std::size_t recent_bytes = 100 * 1024;

struct Workload {
  Assembler::MainActorInputs inputs;
  std::vector<vorlix::AgentTabContextSnapshot> tabs;

  Workload() {
    for (int at = 0; at < extra_count; ++at) {
      inputs.extraProjects.push_back(
          {vorlix::UUID(), "project-" + std::to_string(at), "/srv/projects/project-" + std::to_string(at)});
    }
    std::string line = "drwxr-xr-x  2 user user 4096 Dec 30 15:00 файл-каталог ✓\n";
    for (int at = 0; at < tab_count; ++at) {
      std::string text;
      while (text.size() < recent_bytes) text += std::to_string(at) + line;
      text.resize(recent_bytes - 64);
      tabs.push_back({vorlix::UUID(), "tab " + std::to_string(at), "/home/user", text});
    }
  }

  void assemble() const {
    const auto result =
        Assembler::assemble(inputs, std::string("/srv/projects/main"), std::string("main"), {}, {}, std::nullopt,
                            vorlix::AgentSessionContextScope::defaultScope(), tabs);
    benchmark::DoNotOptimize(result);
  }
};

const Workload& workload() {
  static const Workload made;
  (void)vorlix::AgentToolRunner::inAppAssistantPrompt();
  return made;
}

double secondsOf(auto work, int rounds) {
  const auto start = Clock::now();
  for (int round = 0; round < rounds; ++round) work();
  return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

void floorWork() {
  for (const auto& tab : workload().tabs) {
    benchmark::DoNotOptimize(Assembler::truncateTail(tab.recentText, Assembler::tabRecentTextLimit));
  }
}

void BM_AssembleWarmAgainstFloor(benchmark::State& state) {
  const Workload& work = workload();
  work.assemble();
  double warm = 0;
  double floor = 0;
  for (auto _ : state) {
    warm += secondsOf([&] { work.assemble(); }, 10);
    floor += secondsOf(floorWork, 10);
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["warm_s"] = warm / iterations;
  state.counters["floor_s"] = floor / iterations;
  state.counters["vs_floor"] = warm / floor;
}
BENCHMARK(BM_AssembleWarmAgainstFloor)->Unit(benchmark::kMillisecond);

void BM_AssembleCold(benchmark::State& state) {
  Workload work = workload();
  char flip = 'a';
  for (auto _ : state) {
    work.tabs[0].recentText.back() = (flip = flip == 'a' ? 'b' : 'a');
    work.assemble();
  }
}
BENCHMARK(BM_AssembleCold)->Unit(benchmark::kMillisecond);

}  // namespace
