// The terminal in the window, end to end: key-to-frame latency (from the key
// sent to the first painted frame that shows its echo) and `cat` of 64 MiB
// to the final prompt, each through the window's shared texture (under a
// virtual X server), its readback path (Qt offscreen) and an in-process
// headless surface that reads its frames back, in the same run. The
// window's keys pass through its keymap translator; the headless surface
// gets the core's key event as it is. Counters: headless_s, the headless
// surface's time, and vs_headless, its time over the window's; for the
// keys also translate_s, the translator's time for the typed key.
//
// A live resize: 200 sizes, one each 1/60 s, given to the window on its X
// server as a window manager would (texture path only), and to the headless
// surface as set_size calls, in the same run. Counters: received, the grid
// changes read back one frame after each size and once the last frame came
// (the sizes that reached the core with a grid of their own; the headless
// surface takes every size at once, so its count is every grid change the
// sizes make); last_columns/last_rows against final_columns/final_rows, the
// grid of the final size set on its own; the time is from the last size to
// the first frame painted at that grid; pace_s, the mean time between
// sizes as given; all prefixed headless_ for the surface.

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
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

constexpr int resize_steps = 200;
constexpr auto display_frame = std::chrono::microseconds(16'667);
constexpr auto settle_quiet = std::chrono::milliseconds(300);

// The window's size at a step of the live resize: wider by two pixels and
// taller by one each time, so columns change every few steps and rows less
// often.
std::pair<int, int> resizeStep(int step) { return {480 + 2 * step, 300 + step}; }

// The grid once it has stopped changing for a while after a resize.
template <class Pane>
std::optional<std::pair<int, int>> settledGrid(Pane& pane, std::pair<int, int> size) {
  if (!pane.resize(size.first, size.second)) return std::nullopt;
  const auto deadline = Clock::now() + frame_limit;
  auto grid = pane.grid();
  auto since_change = Clock::now();
  while (Clock::now() < deadline && Clock::now() - since_change < settle_quiet) {
    pane.idleUntil(Clock::now() + std::chrono::milliseconds(20));
    if (const auto now = pane.grid(); now != grid) grid = now, since_change = Clock::now();
  }
  return grid;
}

struct LiveResize {
  int received = 0;
  std::pair<int, int> last;
  std::pair<int, int> final;
  double seconds = -1;
  // The mean time between sizes as given, against the 1/60 s asked for.
  double pace_s = 0;
};

template <class Pane>
std::optional<LiveResize> liveResize(Pane& pane) {
  LiveResize result;
  const auto final_grid = settledGrid(pane, resizeStep(resize_steps));
  const auto start_grid = settledGrid(pane, resizeStep(0));
  if (!final_grid || !start_grid) return std::nullopt;
  result.final = *final_grid;
  auto previous = *start_grid;
  const auto start = Clock::now();
  for (int step = 1; step <= resize_steps; ++step) {
    pane.idleUntil(start + (step - 1) * display_frame);
    const auto [width, height] = resizeStep(step);
    if (!pane.resize(width, height)) return std::nullopt;
    if (step == resize_steps) break;
    pane.idleUntil(start + step * display_frame - std::chrono::milliseconds(1));
    if (const auto grid = pane.grid(); grid && *grid != previous) ++result.received, previous = *grid;
  }
  const auto last_change = Clock::now();
  result.pace_s = std::chrono::duration<double>(last_change - start).count() / (resize_steps - 1);
  if (pane.untilFrameOfGrid(result.final, frame_limit)) result.seconds = since(last_change);
  if (const auto grid = pane.grid()) {
    result.last = *grid;
    if (*grid != previous) ++result.received;
  }
  return result;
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


void addCounters(benchmark::State& state, const std::string& prefix, const LiveResize& result) {
  state.counters[prefix + "received"] = result.received;
  state.counters[prefix + "last_columns"] = result.last.first;
  state.counters[prefix + "last_rows"] = result.last.second;
  state.counters[prefix + "final_columns"] = result.final.first;
  state.counters[prefix + "final_rows"] = result.final.second;
  state.counters[prefix + "pace_s"] = result.pace_s;
}

void LiveResizeToFrame(benchmark::State& state) {
  WindowRun window(WindowPath::texture);
  if (!window.ok()) return state.SkipWithError("the window did not start");
  HeadlessRun headless;
  if (!headless.ok()) return state.SkipWithError("the headless surface did not start");
  std::optional<LiveResize> ours;
  for (auto _ : state) {
    ours = liveResize(window);
    if (!ours) return state.SkipWithError("the window could not be resized");
    if (ours->seconds < 0) return state.SkipWithError("no frame of the final grid came");
    state.SetIterationTime(ours->seconds);
  }
  const std::optional<LiveResize> theirs = liveResize(headless);
  if (!theirs || theirs->seconds < 0) return state.SkipWithError("no headless frame of the final grid came");
  addCounters(state, "", *ours);
  addCounters(state, "headless_", *theirs);
  state.counters["headless_s"] = theirs->seconds;
  state.counters["vs_headless"] = theirs->seconds / ours->seconds;
}
BENCHMARK(LiveResizeToFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
