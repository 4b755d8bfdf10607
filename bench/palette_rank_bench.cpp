// The command palette's ranking of 100,000 generated titles (made once from
// a fixed seed, one in ten not ASCII), the query "new window" typed one
// character at a time with a ranking per keystroke, beside fzf --filter
// over the same lines in the same run, a process per keystroke. Two
// benchmarks: the ranking in the benchmark's process, and the whole
// vorlix-cmd rank process (reading and making the options included).
// Counters are seconds per keystroke: ours (rank_s), fzf's (fzf_s), and
// vs_fzf, ours over fzf's; listed is how many options the full query kept.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "WholeProcess.h"
#include "terminal/palette/PaletteRanking.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t titleCount = 100'000;
constexpr std::string_view typed = "new window";
constexpr const char* fzfTool = "/usr/bin/fzf";

std::string generatedTitle(std::mt19937& random) {
  static constexpr std::string_view verbs[] = {"Open", "Close", "New", "Rename", "Move", "Split", "Focus", "Toggle",
                                               "Run", "Show", "Copy", "Reset", "Git:", "Agent:", "Settings:"};
  static constexpr std::string_view nouns[] = {"Window", "Tab", "Pane", "Project", "Branch", "Worktree",
                                               "Session", "Theme", "Font Size", "Sidebar", "Terminal", "Selection",
                                               "History", "Commit", "Prompt", "Workspace"};
  static constexpr std::string_view places[] = {"Right", "Left", "Below", "in New Window", "to Clipboard",
                                                "for Current Folder", "on Remote", "and Wait"};
  static constexpr std::string_view foreign[] = {"Übersicht", "café naïve", "日本語", "Ærø"};
  const auto pick = [&random](const auto& words) { return std::string(words[random() % std::size(words)]); };
  std::string title = pick(verbs) + " " + pick(nouns);
  if (random() % 2 == 0) title += " " + pick(places);
  if (random() % 10 == 0) title += " " + pick(foreign);
  return title + " " + std::to_string(random() % 10'000);
}

struct Catalogue {
  Catalogue() {
    std::mt19937 random(162);
    for (std::size_t index = 0; index < titleCount; ++index) {
      std::string title = generatedTitle(random);
      lines += title + '\n';
      options.emplace_back(vorlix::CommandOptionFields{.title = std::move(title)});
    }
  }

  std::vector<vorlix::CommandOption> options;
  std::string lines;
};

const Catalogue& catalogue() {
  static const Catalogue made;
  return made;
}

// fzf over the lines for every keystroke, in seconds per keystroke; negative
// when it is missing or fails.
double fzfSecondsPerKeystroke(const nimbrel::bench::InputFile& input) {
  if (!std::filesystem::exists(fzfTool)) return -1;
  double seconds = 0;
  for (std::size_t length = 1; length <= typed.size(); ++length) {
    const nimbrel::bench::Run ran =
        nimbrel::bench::runTool(fzfTool, {"--filter", std::string(typed.substr(0, length))}, input);
    if (!ran.ok) return -1;
    seconds += ran.seconds;
  }
  return seconds / static_cast<double>(typed.size());
}

void report(benchmark::State& state, double ours, double fzf, std::size_t listed) {
  const double keystrokes = static_cast<double>(state.iterations() * typed.size());
  state.counters["rank_s"] = ours / keystrokes;
  state.counters["fzf_s"] = fzf;
  state.counters["vs_fzf"] = ours / keystrokes / fzf;
  state.counters["listed"] = static_cast<double>(listed);
}

void BM_RankPerKeystroke(benchmark::State& state) {
  const Catalogue& made = catalogue();
  const nimbrel::bench::InputFile input(made.lines);
  double ours = 0;
  std::size_t listed = 0;
  for (auto _ : state) {
    for (std::size_t length = 1; length <= typed.size(); ++length) {
      const Clock::time_point start = Clock::now();
      const std::vector<vorlix::CommandOption> shown = vorlix::filteredOptions(
          {.options = made.options, .rawQuery = std::string(typed.substr(0, length)), .now = vorlix::Date::now()});
      ours += std::chrono::duration<double>(Clock::now() - start).count();
      listed = shown.size();
      benchmark::DoNotOptimize(shown.data());
    }
  }
  const double fzf = fzfSecondsPerKeystroke(input);
  if (fzf < 0) return state.SkipWithError("fzf is missing or failed");
  report(state, ours, fzf, listed);
}

void BM_RankProcessPerKeystroke(benchmark::State& state) {
  const Catalogue& made = catalogue();
  const nimbrel::bench::InputFile input(made.lines);
  if (!input.ok()) return state.SkipWithError("cannot write the input file");
  double ours = 0;
  for (auto _ : state) {
    for (std::size_t length = 1; length <= typed.size(); ++length) {
      const nimbrel::bench::Run ran =
          nimbrel::bench::runTool(VORLIX_CMD_TOOL, {"rank", "--query", std::string(typed.substr(0, length))}, input);
      if (!ran.ok) return state.SkipWithError("vorlix-cmd rank failed");
      ours += ran.seconds;
    }
  }
  const double fzf = fzfSecondsPerKeystroke(input);
  if (fzf < 0) return state.SkipWithError("fzf is missing or failed");
  report(state, ours, fzf,
         vorlix::filteredOptions({.options = made.options, .rawQuery = std::string(typed), .now = vorlix::Date::now()})
             .size());
}

BENCHMARK(BM_RankPerKeystroke)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RankProcessPerKeystroke)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
