// Throughput of the terminal-only stream in bytes per second: workloads as a
// program would write them, fed in 64 KiB slices to an 80x24 terminal with
// scrollback. Warnings are formatted for no destination, except in the
// *LoggedToDevNull runs, where they are written to standard error pointed at
// /dev/null. The same bytes go to libvterm's screen (80x24, no scrollback
// callbacks) in the same run, a pass of its after each of ours; the counter
// vs_libvterm is our rate over its rate. Both rates count only the time this
// thread ran, so that other work on a loaded machine weighs on neither.
// page_bytes_per_history_row is the page memory the screen holds afterwards
// over its rows of history, 80 columns each.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "StreamFeed.h"
#include "Workloads.h"
#include "base/Allocator.h"
#include "platform/log/Log.h"
#include "terminal/TerminalStream.h"

namespace {

using nimbrel::terminal::StreamHandler;
using nimbrel::terminal::Terminal;
using nimbrel::terminal::TerminalStream;
using nimbrel::bench::LibvtermScreen;
using nimbrel::bench::StderrToDevNull;
using nimbrel::bench::feedSlices;
using nimbrel::bench::threadSeconds;
using nimbrel::bench::workloads::cols;
using nimbrel::bench::workloads::rows;
using nimbrel::bench::workloads::Workload;
namespace workloads = nimbrel::bench::workloads;

void feed(benchmark::State& state, const std::string& input, bool logged) {
  nimbrel::setLogDestinations({.stderr_ = logged, .journal = false});
  std::optional<StderrToDevNull> devnull;
  if (logged) devnull.emplace();
  Terminal terminal = *Terminal::init(nimbrel::heapAllocator(), {.cols = cols, .rows = rows});
  TerminalStream<StreamHandler> stream{StreamHandler(terminal)};
  LibvtermScreen theirs;
  double our_seconds = 0;
  double their_seconds = 0;
  for (auto _ : state) {
    const double ours_start = threadSeconds();
    feedSlices(input, [&](std::string_view slice) { stream.nextSlice(slice); });
    const double theirs_start = threadSeconds();
    state.PauseTiming();
    our_seconds += theirs_start - ours_start;
    theirs.feed(input);
    their_seconds += threadSeconds() - theirs_start;
    state.ResumeTiming();
  }
  const nimbrel::terminal::PageList& pages = terminal.screen().pages;
  const std::uint64_t history_rows = pages.total_rows - pages.rows;
  devnull.reset();
  nimbrel::setLogDestinations({.stderr_ = false, .journal = false});
  const double bytes = double(state.iterations()) * double(input.size());
  state.SetBytesProcessed(std::int64_t(bytes));
  state.counters["libvterm_MB/s"] = bytes / their_seconds / 1e6;
  state.counters["vs_libvterm"] = their_seconds / our_seconds;
  if (history_rows != 0) state.counters["page_bytes_per_history_row"] = double(pages.page_size) / double(history_rows);
}

const bool registered = [] {
  for (const Workload& workload : workloads::all) {
    benchmark::RegisterBenchmark(workload.name, [input = workload.make(), logged = workload.logged](
                                                    benchmark::State& state) { feed(state, input, logged); })
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
