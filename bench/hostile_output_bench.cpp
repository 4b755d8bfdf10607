// Output meant to stall a terminal, each case as a whole process: nimbrel-vt
// and a libvterm screen driver (vterm-screen) of the same size read the
// same bytes from a file. Counters as in whole_process_bench: wall time and
// peak resident memory of each.
//
// - RepeatAt*: one character, then 10,000 requests to repeat it 65,535 times
//   (REP, ESC [ 65535 b), on a screen of 400x100 and of 1x65535. libvterm
//   ignores REP: its figures are those of reading the bytes.
// - DistinctColoursAt*Columns: 86 MB of rows in which every cell has a
//   colour of its own, true colour counting up, on 24 rows 44,000 and 48,000
//   columns wide, either side of the widest row a standard page holds.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "WholeProcess.h"

namespace {

using nimbrel::bench::InputFile;

std::string repeats() {
  std::string out = "a";
  for (int i = 0; i < 10'000; ++i) out += "\x1b[65535b";
  return out;
}

std::string distinctColours(int cols) {
  constexpr std::size_t size = 86'000'000;
  std::string out;
  std::uint32_t colour = 0;
  while (out.size() < size) {
    for (int x = 0; x < cols; ++x, ++colour) {
      fmt::format_to(std::back_inserter(out), "\x1b[38;2;{};{};{}mx", colour & 0xFF, colour >> 8 & 0xFF,
                     colour >> 16 & 0xFF);
    }
    out += "\r\n";
  }
  return out;
}

void run(benchmark::State& state, const InputFile& input, int cols, int rows) {
  const std::string c = std::to_string(cols);
  const std::string r = std::to_string(rows);
  nimbrel::bench::timeAgainstLibvterm(state, {NIMBREL_VT_TOOL, {"--cols", c, "--rows", r}}, {VTERM_SCREEN_TOOL, {c, r}},
                                      input);
}

void RepeatAt400x100(benchmark::State& state) {
  static const InputFile input(repeats());
  run(state, input, 400, 100);
}

void RepeatAt1x65535(benchmark::State& state) {
  static const InputFile input(repeats());
  run(state, input, 1, 65535);
}

void DistinctColoursAt44000Columns(benchmark::State& state) {
  static const InputFile input(distinctColours(44'000));
  run(state, input, 44'000, 24);
}

void DistinctColoursAt48000Columns(benchmark::State& state) {
  static const InputFile input(distinctColours(48'000));
  run(state, input, 48'000, 24);
}

BENCHMARK(RepeatAt400x100)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(RepeatAt1x65535)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(DistinctColoursAt44000Columns)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(DistinctColoursAt48000Columns)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
