// The whole process, reading included: nimbrel-vt and a libvterm screen
// driver (vterm-screen) each read the same 64 MiB of mixed output
// (MixedOutput.h) from a file on standard input into an 80x24 screen and
// print it. Counters: wall time and peak resident memory of each, and
// vs_libvterm, libvterm's wall time over ours.

#include <benchmark/benchmark.h>

#include "MixedOutput.h"
#include "WholeProcess.h"

namespace {

constexpr std::size_t input_size = 64 << 20;

void WholeProcessMixedOutput(benchmark::State& state) {
  static const nimbrel::bench::InputFile input(nimbrel::bench::mixedOutput(input_size));
  nimbrel::bench::timeAgainstLibvterm(state, {NIMBREL_VT_TOOL, {}}, {VTERM_SCREEN_TOOL, {}}, input);
  state.SetBytesProcessed(state.iterations() * std::int64_t(input_size));
}
BENCHMARK(WholeProcessMixedOutput)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
