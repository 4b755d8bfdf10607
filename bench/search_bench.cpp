// Searching a terminal's scrollback as the search thread does: from a new
// needle to the end of the work, over 100,000 and 1,000,000 lines, in MB/s
// of the screen's text. grep -c -i -F on the same text in the same run is
// the yardstick. Also the longest hold of the renderer-state mutex by one
// feed, which is what the io and renderer threads may wait for.

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <fmt/format.h>

#include "base/Allocator.h"
#include "base/TextBuffer.h"
#include "surface/search/Search.h"
#include "terminal/Terminal.h"
#include "terminal/TerminalStream.h"
#include "terminal/formatter/ScreenFormatter.h"

namespace {

using nimbrel::heapAllocator;
using nimbrel::surface::search::ScreenSearch;
using nimbrel::surface::search::Search;
using nimbrel::terminal::ScreenKey;
using nimbrel::terminal::Terminal;
using Clock = std::chrono::steady_clock;

constexpr std::string_view needle = "NEEDLE";

// A terminal holding `lines` lines of log-like text, one in ten with the
// needle in it, and the same text in a file for grep.
struct Fixture {
  explicit Fixture(std::int64_t lines)
      : terminal(*Terminal::init(heapAllocator(), {.cols = 60, .rows = 24, .scrollback_limit = ~0ull >> 1})) {
    nimbrel::terminal::TerminalStream<nimbrel::terminal::StreamHandler> stream{
        nimbrel::terminal::StreamHandler(terminal)};
    std::string chunk;
    for (std::int64_t i = 0; i < lines; ++i) {
      chunk += fmt::format("{:08} worker {} handled request {}{}\r\n", i, i % 7, i * 31 % 1000,
                           i % 10 == 0 ? " with a needle" : "");
      if (chunk.size() > 1 << 16) stream.nextSlice(std::exchange(chunk, {}));
    }
    stream.nextSlice(chunk);

    nimbrel::TextBuffer text(heapAllocator());
    nimbrel::terminal::formatter::ScreenFormatter formatter;
    formatter.screen = &terminal.screen();
    formatter.opts.unwrap = true;
    (void)formatter.format(text);
    bytes = text.text().size();
    char name[] = "/tmp/search-bench-XXXXXX";
    const int fd = mkstemp(name);
    (void)!write(fd, text.text().data(), bytes);
    close(fd);
    path = name;
  }
  ~Fixture() { unlink(path.c_str()); }

  Terminal terminal;
  std::mutex mutex;
  std::size_t bytes = 0;
  std::string path;
};

Fixture& fixture(std::int64_t lines) {
  static std::map<std::int64_t, std::unique_ptr<Fixture>> made;
  auto& slot = made[lines];
  if (!slot) slot = std::make_unique<Fixture>(lines);
  return *slot;
}

// Steps the search as the thread does; the longest feed's hold of the lock.
Clock::duration searchToTheEnd(Fixture& f, std::uint64_t& total) {
  Search* search = *Search::init(heapAllocator(), needle);
  Clock::duration longest{};
  const auto feed = [&](Search::Views views) {
    std::lock_guard lock(f.mutex);
    const Clock::time_point start = Clock::now();
    search->feed(f.terminal, views);
    longest = std::max(longest, Clock::now() - start);
  };
  feed(Search::Views::refresh);
  for (ScreenSearch* screen = search->screen(ScreenKey::primary); screen->state() != ScreenSearch::State::complete;) {
    switch (screen->state()) {
      case ScreenSearch::State::active_area:
        (void)screen->tickActive();
        break;
      case ScreenSearch::State::scrollback:
        (void)screen->tickHistory();
        break;
      case ScreenSearch::State::scrollback_feed:
        feed(Search::Views::keep);
        break;
      case ScreenSearch::State::complete:
        break;
    }
  }
  total = search->screen(ScreenKey::primary)->total();
  std::lock_guard lock(f.mutex);
  Search::destroy(search, f.terminal);
  return longest;
}

double grepSeconds(const Fixture& f, std::uint64_t& count) {
  const Clock::time_point start = Clock::now();
  FILE* grep = popen(fmt::format("grep -c -i -F '{}' {}", needle, f.path).c_str(), "r");
  char line[64] = {};
  if (grep != nullptr && fgets(line, sizeof line, grep) != nullptr) count = std::strtoull(line, nullptr, 10);
  if (grep != nullptr) pclose(grep);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_SearchToFinished(benchmark::State& state) {
  Fixture& f = fixture(state.range(0));
  Clock::duration longest{};
  std::uint64_t total = 0;
  for (auto _ : state) longest = std::max(longest, searchToTheEnd(f, total));
  std::uint64_t grep_count = 0;
  const double grep_seconds = grepSeconds(f, grep_count);
  state.SetBytesProcessed(std::int64_t(state.iterations() * f.bytes));
  state.counters["matches"] = double(total);
  state.counters["grep_lines"] = double(grep_count);
  state.counters["grep_MB/s"] = double(f.bytes) / 1e6 / grep_seconds;
  state.counters["longest_hold_ms"] = std::chrono::duration<double, std::milli>(longest).count();
}
BENCHMARK(BM_SearchToFinished)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
