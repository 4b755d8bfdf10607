// Scrubbing a 1 MiB tool result that holds a few secrets, beside a plain
// copy of the same text searched for one literal, in the same run. Counters
// are MiB per second: the scrub's (scrub_MiBps), the copy-and-search's
// (copy_find_MiBps), and vs_copy_find, the scrub's time over theirs.
// The scrub runs off the main thread: the built-in rules and the vault's
// (empty) values, as for a tool result on its way to the model.

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>

#include "agent/safety/secrets/AgentSecretsScrubber.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t textBytes = 1 << 20;

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Build-log and source-like lines, with a secret every 256 KiB.
std::string toolResult() {
  const char* const lines[] = {
      "[ 42%] Building CXX object src/terminal/CMakeFiles/terminal.dir/PageList.cpp.o\n",
      "src/main.cpp:12:5: warning: unused variable 'count' [-Wunused-variable]\n",
      "    const auto total = std::accumulate(values.begin(), values.end(), 0);\n",
      "commit 3f2a9c1d8e7b6a5f4e3d2c1b0a9f8e7d6c5b4a39 Merge branch 'main' into feature\n",
      "GET /api/v1/items?page=2 200 13ms user=4821 request=6f1c2a9e-3b7d-4e8a-9c0f-1d2e3f4a5b6c\n",
  };
  const char* const secrets[] = {
      "export AWS_ACCESS_KEY_ID=AKIAQWERTYUIOPASDFGH\n",
      "Authorization: Bearer 8f3k2m1n9b7v6c5x4z3a2s1d0f9g8h7j\n",
      "DB_PASSWORD=c0rrect-h0rse-battery\n",
      "token ghp_aBcDeFgHiJkLmNoPqRsTuVwXyZ0123456789\n",
  };
  std::mt19937 random(218);
  std::string text;
  std::size_t next_secret = 0;
  while (text.size() < textBytes) {
    if (text.size() >= next_secret * (textBytes / 4) && next_secret < std::size(secrets)) {
      text += secrets[next_secret++];
    }
    text += lines[random() % std::size(lines)];
  }
  text.resize(textBytes);
  return text;
}

void secretScrub(benchmark::State& state) {
  const std::string text = toolResult();
  double scrub = 0;
  double copyFind = 0;
  int markers = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    const vorlix::AgentSecretsScrubber::Scrubbed scrubbed = vorlix::AgentSecretsScrubber::scrub(text);
    scrub += seconds(start);
    markers = scrubbed.count;
    benchmark::DoNotOptimize(scrubbed);
    start = Clock::now();
    std::string copy = text;
    benchmark::DoNotOptimize(copy.find("AKIAQWERTYUIOPASDFGH"));
    copyFind += seconds(start);
    benchmark::DoNotOptimize(copy);
  }
  const double mebibytes = static_cast<double>(text.size()) / (1 << 20) * static_cast<double>(state.iterations());
  state.counters["scrub_MiBps"] = mebibytes / scrub;
  state.counters["copy_find_MiBps"] = mebibytes / copyFind;
  state.counters["vs_copy_find"] = scrub / copyFind;
  state.counters["markers"] = markers;
}
BENCHMARK(secretScrub)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
