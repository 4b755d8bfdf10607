// 100,000 calls of a registered entry that does nothing, run through the
// runner's one execution path, beside the same number of direct calls of the
// entry, in the same run. A direct caller makes the invocation the entry
// takes: it decodes the argument text, as every caller holds it, and derives
// the environment from the call's context. Counters are calls per second of
// each (execute_per_s, direct_per_s) and vs_direct, execute's time over
// theirs.
// The audit stand-in writes its line per call to a log sink that drops it,
// so the journal's own cost stays out of the figure.

#include <benchmark/benchmark.h>

#include <chrono>

#include "agent/tools/AgentToolRunner.h"
#include "base/LoopMainQueue.h"
#include "base/Logger.h"
#include "base/MainThread.h"

namespace {

using Clock = std::chrono::steady_clock;
using vorlix::AgentToolRunner;

constexpr int calls = 100'000;

struct DroppingSink final : vorlix::LogSink {
  void write(vorlix::LogLevel, std::string_view, std::string_view) noexcept override {}
};

vorlix::Task<AgentToolRunner::Result> nothing(AgentToolRunner::Invocation) {
  co_return AgentToolRunner::textResult("");
}

constexpr std::string_view arguments = "{\"path\":\".\"}";

vorlix::Task<int> direct(const AgentToolRunner::Entry& entry) {
  int errors = 0;
  for (int call = 0; call < calls; ++call) {
    AgentToolRunner::Invocation invocation;
    invocation.input = nlohmann::json::parse(arguments, nullptr, false);
    invocation.env = vorlix::AgentToolEnvironment::of(invocation.context);
    vorlix::Task<AgentToolRunner::Result> run = entry.run(std::move(invocation));
    errors += (co_await std::move(run)).isError ? 1 : 0;
  }
  co_return errors;
}

vorlix::Task<int> executed() {
  int errors = 0;
  for (int call = 0; call < calls; ++call) {
    vorlix::Task<AgentToolRunner::Result> run = AgentToolRunner::execute("list_dir", std::string(arguments), {});
    errors += (co_await std::move(run)).isError ? 1 : 0;
  }
  co_return errors;
}

vorlix::Task<void> countThenStop(vorlix::Task<int> run, int& errors, vorlix::LoopMainQueue& queue) {
  errors += co_await std::move(run);
  queue.stop();
}

// Runs the calls to their end on the loop; their time.
double timed(vorlix::Task<int> run, int& errors, vorlix::LoopMainQueue& queue) {
  const Clock::time_point start = Clock::now();
  (void)vorlix::spawn(countThenStop(std::move(run), errors, queue), vorlix::TaskContext(queue));
  queue.run();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void toolDispatch(benchmark::State& state) {
  vorlix::MainThread::adopt();
  vorlix::LoopMainQueue queue;
  vorlix::MainQueue::install(queue);
  DroppingSink sink;
  vorlix::LogSink& previous = vorlix::setLogSink(sink);
  vorlix::registerToolFamily(vorlix::AgentToolFamily::files, [] {
    AgentToolRunner::Entry entry;
    entry.displayName = "List folder";
    entry.requiresApproval = false;
    entry.run = nothing;
    AgentToolRunner::EntryTable table;
    table.emplace(vorlix::AgentToolName::listDir, std::move(entry));
    return table;
  });
  const AgentToolRunner::Entry& entry = *AgentToolRunner::registryEntry(vorlix::AgentToolName::listDir);
  double executeTime = 0;
  double directTime = 0;
  int errors = 0;
  for (auto _ : state) {
    executeTime += timed(executed(), errors, queue);
    directTime += timed(direct(entry), errors, queue);
  }
  vorlix::registerToolFamily(vorlix::AgentToolFamily::files, nullptr);
  vorlix::setLogSink(previous);
  vorlix::MainQueue::install(nullptr);
  const double total = static_cast<double>(calls) * static_cast<double>(state.iterations());
  state.counters["execute_per_s"] = total / executeTime;
  state.counters["direct_per_s"] = total / directTime;
  state.counters["vs_direct"] = executeTime / directTime;
  state.counters["errors"] = errors;
}
BENCHMARK(toolDispatch)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
