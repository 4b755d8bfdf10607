// The terminal history scan over 60 days × 8 panes of history files (about
// 256 MiB of log-like output, made once from a fixed seed), beside GNU grep (-r -i -c) and
// ripgrep (-i -c) over the same files in the same run: a literal query
// without case and a regular expression. Counters: each one's seconds per
// search, vs_grep (our time over grep's) and the match count, which must be
// the same for all three. grep and rg run in C.UTF-8, so that their case
// folding is Unicode's as ours is.

#include <benchmark/benchmark.h>

#include <stdio.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/UUID.h"
#include "terminal/history/TerminalHistorySearch.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int days = 60;
constexpr int panes_per_day = 8;
constexpr std::size_t bytes_per_file = 256u * 1024 * 1024 / (days * panes_per_day);
constexpr std::string_view literal_query = "timeout";
constexpr std::string_view expression_query = "err(or)? [0-9]+";

// What panes print, line by line: build and test logs, listings, service
// logs; one line in about fifty names a timeout and one in about forty an
// error with its code, in any case, and one in ten is not ASCII.
std::string outputLine(std::mt19937& random) {
  const auto below = [&random](unsigned bound) { return static_cast<unsigned>(random() % bound); };
  switch (below(100)) {
    case 0: case 1:
      return fmt::format("request {} failed: connection {} after {}s", below(100000),
                         below(3) == 0 ? "TIMEOUT" : below(2) == 0 ? "Timeout" : "timeout", below(60));
    case 2: case 3: case 4:
      return fmt::format("{} {}: cannot open shared object file", below(2) == 0 ? "ERROR" : "error", below(500));
    case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14:
      return fmt::format("└── Übersetzung für naïve café 日本語 {}",
                         below(1000));
    default:
      break;
  }
  switch (below(5)) {
    case 0:
      return fmt::format("[INFO] 09:{:02}:{:02} worker {} handled GET /api/v1/items/{} in {} ms", below(60),
                         below(60), below(16), below(100000), below(900));
    case 1:
      return fmt::format("src/module{}/file{}.cpp:{}:{}: warning: unused variable 'x{}' [-Wunused-variable]",
                         below(40), below(200), below(3000), below(80), below(50));
    case 2:
      return fmt::format("-rw-r--r--  1 user  staff  {:>8} Dec {:>2} 10:{:02} report-{}.txt", below(10000000),
                         1 + below(28), below(60), below(1000));
    case 3:
      return fmt::format("   Compiling crate_{} v0.{}.{}", below(300), below(20), below(10));
    default:
      return fmt::format("test tests::case_{} ... ok", below(5000));
  }
}

// A day folder of log-like output per day, eight panes each, headers as
// the writer makes them; removed when the process ends.
struct History {
  History() {
    char name[] = "/tmp/history-search-bench-XXXXXX";
    root = ::mkdtemp(name);
    std::mt19937 random(175);
    for (int day = 0; day < days; ++day) {
      const std::string folder = fmt::format("2026-{:02}-{:02}", 10 + day / 30, 1 + day % 30);
      fs::create_directories(root / folder);
      for (int pane = 0; pane < panes_per_day; ++pane) {
        const vorlix::UUID id;
        std::string text = fmt::format(
            "# VORLIX terminal history\n# Host: bench\n# Project: No project\n# Pane id: {}\n"
            "# Started: {} 09:00:00 +00:00\n\n",
            id.string(), folder);
        while (text.size() < bytes_per_file) {
          text += outputLine(random);
          text += '\n';
        }
        std::ofstream(root / folder / (id.string() + ".log"), std::ios::binary) << text;
        bytes += text.size();
      }
    }
  }
  ~History() { fs::remove_all(root); }

  fs::path root;
  std::size_t bytes = 0;
};

const History& history() {
  static const History made;
  return made;
}

// The sum of a `-c` listing's per-file counts ("path:count" lines), and the
// seconds the command took; a negative count when it failed.
std::pair<long, double> countsOf(const std::string& command) {
  const Clock::time_point start = Clock::now();
  FILE* const pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, 0};
  long total = 0;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    const std::string_view text(line);
    total += std::atol(std::string(text.substr(text.rfind(':') + 1)).c_str());
  }
  const int status = ::pclose(pipe);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // grep exits 1 when nothing matched, which is still a count.
  return {status == -1 || WEXITSTATUS(status) > 1 ? -1 : total, seconds};
}

void searchHistory(benchmark::State& state, std::string_view query, bool regex) {
  const History& files = history();
  const std::string root = files.root.string();
  const std::string flags = regex ? "-E" : "-F";
  const std::string grep = fmt::format("LC_ALL=C.UTF-8 grep -r -i {} -c -e '{}' {}", flags, query, root);
  const std::string rg = fmt::format("LC_ALL=C.UTF-8 rg --no-ignore --hidden -i {} -c -e '{}' {}",
                                     regex ? "" : "-F", query, root);
  double ours = 0, theirs = 0, ripgrep = 0;
  std::size_t found = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const auto outcome = vorlix::TerminalHistorySearch::scan(files.root, query, regex, std::nullopt, std::nullopt, 0,
                                                             std::nullopt, vorlix::Date::now(), "UTC");
    ours += std::chrono::duration<double>(Clock::now() - start).count();
    if (!outcome) {
      state.SkipWithError("the query does not compile");
      return;
    }
    found = outcome->matches.size();
    const auto [grepCount, grepSeconds] = countsOf(grep);
    const auto [rgCount, rgSeconds] = countsOf(rg);
    theirs += grepSeconds;
    ripgrep += rgSeconds;
    if (grepCount != static_cast<long>(found) || rgCount != static_cast<long>(found)) {
      state.SkipWithError(fmt::format("counts differ: ours {}, grep {}, rg {}", found, grepCount, rgCount).c_str());
      return;
    }
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["scan_s"] = ours / runs;
  state.counters["grep_s"] = theirs / runs;
  state.counters["rg_s"] = ripgrep / runs;
  state.counters["vs_grep"] = ours / theirs;
  state.counters["matches"] = static_cast<double>(found);
  state.SetBytesProcessed(static_cast<std::int64_t>(files.bytes) * state.iterations());
}

void BM_HistoryLiteral(benchmark::State& state) { searchHistory(state, literal_query, false); }
void BM_HistoryExpression(benchmark::State& state) { searchHistory(state, expression_query, true); }

BENCHMARK(BM_HistoryLiteral)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_HistoryExpression)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
