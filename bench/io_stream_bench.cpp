// Throughput of the io stream, which a surface's child output goes through,
// in bytes per second, against the terminal-only stream and libvterm in the
// same run. The stream benchmarks' workloads go in 64 KiB slices to an 80x24
// terminal with scrollback, each slice under the terminal lock as the io
// side feeds it, while a thread drains what the handler sends the io thread
// and the surface, as they would. After each pass of ours, the same bytes
// go through the terminal-only stream and libvterm's screen;
// vs_terminal_stream and vs_libvterm are our rate over theirs. Every rate
// counts only the time its feeding thread ran, so that neither the drain
// thread nor other work on a loaded machine weighs on it.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "StreamFeed.h"
#include "Workloads.h"
#include "base/Allocator.h"
#include "platform/log/Log.h"
#include "platform/loop/Async.h"
#include "terminal/TerminalStream.h"
#include "termio/AppMailbox.h"
#include "termio/IoHandler.h"
#include "termio/IoMailbox.h"

namespace {

using nimbrel::bench::LibvtermScreen;
using nimbrel::bench::StderrToDevNull;
using nimbrel::bench::feedSlices;
using nimbrel::bench::threadSeconds;
using nimbrel::bench::workloads::Workload;
using nimbrel::terminal::Terminal;
namespace termio = nimbrel::termio;
namespace workloads = nimbrel::bench::workloads;

// The handler's mailboxes, emptied by a thread of their own for as long as
// they live.
class DrainedMailboxes {
 public:
  DrainedMailboxes()
      : drain_([this] {
          while (!done_.load(std::memory_order_relaxed)) {
            bool any = false;
            while (const std::optional<termio::IoMessage> message = io.pop()) {
              termio::dispose(*message);
              any = true;
            }
            while (const std::optional<termio::AppMessage> message = app.pop()) {
              termio::dispose(*message);
              any = true;
            }
            if (!any) std::this_thread::sleep_for(std::chrono::microseconds(100));
          }
        }) {}
  ~DrainedMailboxes() {
    done_ = true;
    drain_.join();
  }

  termio::IoMailbox io{*nimbrel::platform::Async::init()};
  termio::AppMailbox app{{}};
  std::mutex renderer_state;
  std::atomic<bool> stopping{false};

 private:
  std::atomic<bool> done_{false};
  std::thread drain_;
};

Terminal newTerminal() {
  return *Terminal::init(nimbrel::heapAllocator(), {.cols = workloads::cols, .rows = workloads::rows});
}

void feed(benchmark::State& state, const std::string& input, bool logged) {
  nimbrel::setLogDestinations({.stderr_ = logged, .journal = false});
  std::optional<StderrToDevNull> devnull;
  if (logged) devnull.emplace();
  DrainedMailboxes mailboxes;
  Terminal terminal = newTerminal();
  termio::IoStream stream(termio::IoHandler(terminal, nimbrel::heapAllocator(),
                                            {.io = mailboxes.io, .app = mailboxes.app, .surface = {nullptr, 1},
                                             .renderer_state = mailboxes.renderer_state,
                                             .stopping = mailboxes.stopping}));
  Terminal only_terminal = newTerminal();
  nimbrel::terminal::TerminalStream<nimbrel::terminal::StreamHandler> only{
      nimbrel::terminal::StreamHandler(only_terminal)};
  LibvtermScreen vterm;
  double our_seconds = 0;
  double only_seconds = 0;
  double vterm_seconds = 0;
  for (auto _ : state) {
    const double ours_start = threadSeconds();
    feedSlices(input, [&](std::string_view slice) {
      std::lock_guard lock(mailboxes.renderer_state);
      stream.nextSlice(slice);
    });
    const double only_start = threadSeconds();
    state.PauseTiming();
    our_seconds += only_start - ours_start;
    feedSlices(input, [&](std::string_view slice) { only.nextSlice(slice); });
    const double vterm_start = threadSeconds();
    only_seconds += vterm_start - only_start;
    vterm.feed(input);
    vterm_seconds += threadSeconds() - vterm_start;
    state.ResumeTiming();
  }
  devnull.reset();
  nimbrel::setLogDestinations({.stderr_ = false, .journal = false});
  const double bytes = double(state.iterations()) * double(input.size());
  state.SetBytesProcessed(std::int64_t(bytes));
  state.counters["terminal_stream_MB/s"] = bytes / only_seconds / 1e6;
  state.counters["libvterm_MB/s"] = bytes / vterm_seconds / 1e6;
  state.counters["vs_terminal_stream"] = only_seconds / our_seconds;
  state.counters["vs_libvterm"] = vterm_seconds / our_seconds;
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
