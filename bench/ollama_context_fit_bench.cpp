// Fitting a 5,000-message conversation of about 20 MB into an 8,192-token
// window, beside serialising the same conversation once (the floor: the fit
// must measure every message at least once), in the same run. Counters are
// milliseconds per run of each (fit_ms, serialise_ms) and vs_serialise, the
// fit's time over the floor's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/providers/OllamaContextFit.h"
#include "base/AgentJSONValue.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// User, assistant and tool messages in turn, about 4,000 bytes each.
std::vector<json> conversation() {
  std::mt19937 random(236);
  const auto text = [&] {
    std::string content(2000 + random() % 4000, 'x');
    for (char& c : content) c = static_cast<char>('a' + random() % 26);
    return content;
  };
  std::vector<json> messages = {json::object({{"role", "system"}, {"content", text()}})};
  const char* const roles[] = {"user", "assistant", "tool"};
  for (std::size_t index = 1; index < 5000; ++index) {
    messages.push_back(json::object({{"role", roles[index % 3]}, {"content", text()}}));
  }
  return messages;
}

void contextFit(benchmark::State& state) {
  const std::vector<json> messages = conversation();
  const json whole = json(messages);
  double fit = 0;
  double serialise = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(vorlix::OllamaContextFit::fit(messages, 16, 8192));
    fit += seconds(start);
    start = Clock::now();
    benchmark::DoNotOptimize(vorlix::jsonDataLenient(whole));
    serialise += seconds(start);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["bytes"] = static_cast<double>(vorlix::jsonDataLenient(whole)->size());
  state.counters["fit_ms"] = fit / runs * 1000;
  state.counters["serialise_ms"] = serialise / runs * 1000;
  state.counters["vs_serialise"] = fit / serialise;
}
BENCHMARK(contextFit)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
