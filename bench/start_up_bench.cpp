// Start-up of vorlix in the roles that end before the application: the
// pane tool's call (vorlix status) and a core action (vorlix +version),
// forked and executed like /usr/bin/env true and git --version, which run in
// the same benchmark. Counters: each peer's time per run and ours over it.

#include <benchmark/benchmark.h>

#include "WholeProcess.h"

namespace {

using nimbrel::bench::InputFile;
using nimbrel::bench::Run;
using nimbrel::bench::Tool;

struct Peer {
  const char* counter;
  Tool tool;
};

const Peer peers[] = {
    {"env_true", {"/usr/bin/env", {"true"}}},
    {"git_version", {"/usr/bin/git", {"--version"}}},
};

void timeStartUp(benchmark::State& state, const Tool& ours) {
  static const InputFile no_input("");
  if (!no_input.ok()) return state.SkipWithError("cannot write the input file");
  double our_seconds = 0;
  for (auto _ : state) {
    const Run ran = nimbrel::bench::runTool(ours.path, ours.arguments, no_input, ours.status);
    if (!ran.ok) return state.SkipWithError("vorlix ended with another status");
    state.SetIterationTime(ran.seconds);
    our_seconds += ran.seconds;
  }
  for (const Peer& peer : peers) {
    double their_seconds = 0;
    for (std::int64_t i = 0; i < state.iterations(); ++i) {
      const Run ran = nimbrel::bench::runTool(peer.tool.path, peer.tool.arguments, no_input);
      if (!ran.ok) return state.SkipWithError("a peer failed");
      their_seconds += ran.seconds;
    }
    state.counters[std::string(peer.counter) + "_s"] = their_seconds / double(state.iterations());
    state.counters[std::string("vs_") + peer.counter] = their_seconds / our_seconds;
  }
}

// The pane tool's stand-in says it is missing and exits 1.
void StartUpPaneTool(benchmark::State& state) { timeStartUp(state, {VORLIX_TOOL, {"status"}, 1}); }
BENCHMARK(StartUpPaneTool)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void StartUpCoreAction(benchmark::State& state) { timeStartUp(state, {VORLIX_TOOL, {"+version"}}); }
BENCHMARK(StartUpCoreAction)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
