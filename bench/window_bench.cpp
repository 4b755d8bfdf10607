// The terminal in the window, end to end: key-to-frame latency (from the key
// sent to the first painted frame that shows its echo) and `cat` of 64 MiB
// to the final prompt, each through the window's shared texture (under a
// virtual X server), its readback path (Qt offscreen) and an in-process
// headless surface that reads its frames back, in the same run. The
// window's keys pass through its keymap translator; the headless surface
// gets the core's key event as it is. Counters: headless_s, the headless
// surface's time, and vs_headless, its time over the window's; for the
// keys also translate_s, the translator's time for the typed key.

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessRun.h"
#include "platform/XkbTranslator.h"
#include "WholeProcess.h"
#include "WindowRun.h"
#include "Workloads.h"

namespace {

using nimbrel::bench::HeadlessRun;
using nimbrel::bench::InputFile;
using nimbrel::bench::WindowPath;
using nimbrel::bench::WindowRun;
using Clock = std::chrono::steady_clock;
using Rows = std::vector<std::string>;

constexpr auto frame_limit = std::chrono::seconds(10);
constexpr auto cat_limit = std::chrono::seconds(600);
constexpr std::size_t cat_size = 64 << 20;

// The last row is sh's prompt ("# " for root) followed by `typed`.
bool promptShows(const Rows& rows, const std::string& typed) {
  return !rows.empty() && (rows.back() == "$" + typed || rows.back() == "#" + typed);
}

// The last rows are the sentinel and the prompt after it.
bool endsAtPrompt(const Rows& rows) {
  return rows.size() >= 2 && rows[rows.size() - 2] == "catdone" && promptShows(rows, "");
}

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Seconds from typing a letter at the prompt to the frame that shows it;
// negative when none does. The letter is erased again, untimed.
template <class Pane>
double keyToFrame(Pane& pane) {
  const auto start = Clock::now();
  pane.type("x");
  if (!pane.untilFrameShows([](const Rows& rows) { return promptShows(rows, " x"); }, frame_limit)) return -1;
  const double seconds = since(start);
  pane.type("\b");
  if (!pane.untilFrameShows([](const Rows& rows) { return promptShows(rows, ""); }, frame_limit)) return -1;
  return seconds;
}

// Seconds the "us" keymap takes to translate the typed key, as the window
// does for each press; negative when it does not compile.
double translateSeconds() {
  const std::optional<vorlix::XkbTranslator> translator = vorlix::XkbTranslator::fromNames({.layout = "us"});
  if (!translator) return -1;
  constexpr std::uint32_t key_x = 53;
  constexpr int rounds = 10000;
  const auto start = Clock::now();
  for (int round = 0; round < rounds; ++round) benchmark::DoNotOptimize(translator->translate(key_x, {}));
  return since(start) / rounds;
}

const InputFile& catInput() {
  static const InputFile file = [] {
    const std::string lines = nimbrel::bench::workloads::asciiLines();
    std::string bytes;
    while (bytes.size() < cat_size) bytes += lines;
    bytes.resize(cat_size);
    return InputFile(bytes + "\n");
  }();
  return file;
}

// Seconds from the command line's Return to the prompt after cat's output;
// negative when it does not come.
template <class Pane>
double catToPrompt(Pane& pane) {
  const auto start = Clock::now();
  pane.type("cat " + catInput().path() + "; printf 'cat%s\\n' done\r");
  if (!pane.untilFrameShows(endsAtPrompt, cat_limit)) return -1;
  return since(start);
}

WindowPath pathOf(const benchmark::State& state) {
  return state.range(0) == 0 ? WindowPath::texture : WindowPath::readback;
}

// Times `measure` through the window for each iteration, then as often
// through the headless surface.
template <class Measure>
void againstHeadless(benchmark::State& state, Measure measure) {
  WindowRun window(pathOf(state));
  if (!window.ok()) return state.SkipWithError("the window did not start");
  HeadlessRun headless;
  if (!headless.ok()) return state.SkipWithError("the headless surface did not start");
  double ours = 0;
  for (auto _ : state) {
    const double seconds = measure(window);
    if (seconds < 0) return state.SkipWithError("the window never showed it");
    state.SetIterationTime(seconds);
    ours += seconds;
  }
  double theirs = 0;
  for (std::int64_t i = 0; i < state.iterations(); ++i) {
    const double seconds = measure(headless);
    if (seconds < 0) return state.SkipWithError("the headless surface never showed it");
    theirs += seconds;
  }
  state.counters["headless_s"] = theirs / double(state.iterations());
  state.counters["vs_headless"] = theirs / ours;
}

void KeyToFrame(benchmark::State& state) {
  againstHeadless(state, [](auto& pane) { return keyToFrame(pane); });
  state.counters["translate_s"] = translateSeconds();
}
BENCHMARK(KeyToFrame)->ArgName("texture_readback")->DenseRange(0, 1)->UseManualTime()->Iterations(50)->Unit(
    benchmark::kMillisecond);

void CatToPrompt(benchmark::State& state) {
  if (!catInput().ok()) return state.SkipWithError("cannot write the input file");
  againstHeadless(state, [](auto& pane) { return catToPrompt(pane); });
  state.SetBytesProcessed(state.iterations() * std::int64_t(cat_size));
}
BENCHMARK(CatToPrompt)->ArgName("texture_readback")->DenseRange(0, 1)->UseManualTime()->Iterations(2)->Unit(
    benchmark::kMillisecond);

}  // namespace
