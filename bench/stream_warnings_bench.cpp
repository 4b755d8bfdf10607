// The cost of the streams' checks on parser actions and of the warning lines
// they write: one refused and one accepted sequence, and random bytes fed the
// way the VT streams feed them, each with logging off, with standard error on
// and with the system log on. Both destinations go into a backend that only
// counts what it is given, so the numbers are the cost of the checks and of
// formatting, not of a terminal or the journal daemon; one more run writes
// the standard-error lines to file descriptor 2 (redirect it to compare a
// file, /dev/null or a terminal).

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "ParserFeed.h"
#include "platform/log/Log.h"
#include "terminal/Parser.h"
#include "terminal/StreamWarnings.h"
#include "terminal/osc/Parser.h"

namespace {

using nimbrel::LogBackend;
using nimbrel::LogDestinations;
using nimbrel::terminal::checkStreamAction;
using nimbrel::terminal::Parser;
using nimbrel::terminal::StreamVerdict;

class CountingBackend final : public LogBackend {
 public:
  void journal(nimbrel::platform::LogType, std::string_view, std::string_view text) noexcept override {
    ++lines;
    bytes += text.size();
  }
  bool writeStandardError(std::string_view text) noexcept override {
    lines += text.ends_with('\n');
    bytes += text.size();
    return true;
  }

  std::size_t lines = 0;
  std::size_t bytes = 0;
};

// Where lines go for one benchmark: state.range(0) is 0 (nowhere), 1
// (standard error, counted), 2 (system log, counted) or 3 (standard error,
// written to file descriptor 2).
class LogSetup {
 public:
  explicit LogSetup(benchmark::State& state)
      : state_(state),
        previous_backend_(nimbrel::setLogBackend(state.range(0) == 3 ? nimbrel::systemLogBackend() : backend_)),
        previous_(nimbrel::logDestinations()) {
    static constexpr LogDestinations destinations[] = {{.stderr_ = false, .journal = false},
                                                       {.stderr_ = true, .journal = false},
                                                       {.stderr_ = false, .journal = true},
                                                       {.stderr_ = true, .journal = false}};
    static constexpr const char* labels[] = {"logging off", "stderr counted", "system log counted", "stderr fd 2"};
    nimbrel::setLogDestinations(destinations[state.range(0)]);
    state.SetLabel(labels[state.range(0)]);
  }
  ~LogSetup() {
    state_.counters["lines/iteration"] = benchmark::Counter(double(backend_.lines), benchmark::Counter::kAvgIterations);
    nimbrel::setLogDestinations(previous_);
    nimbrel::setLogBackend(previous_backend_);
  }

 private:
  benchmark::State& state_;
  CountingBackend backend_;
  LogBackend& previous_backend_;
  LogDestinations previous_;
};

void checkOne(benchmark::State& state, const Parser::Action& action) {
  const LogSetup logging(state);
  for (auto _ : state) {
    const StreamVerdict verdict = checkStreamAction(action);
    benchmark::DoNotOptimize(verdict);
  }
}

void refusedSequence(benchmark::State& state) {
  const std::uint16_t params[] = {1, 2};
  checkOne(state, Parser::Action::csiDispatch({"", params, {}, 'B'}));  // "invalid cursor down command: ..."
}
BENCHMARK(refusedSequence)->DenseRange(0, 3);

void acceptedSequence(benchmark::State& state) {
  const std::uint16_t params[] = {1, 2};
  checkOne(state, Parser::Action::csiDispatch({"", params, {}, 'H'}));
}
BENCHMARK(acceptedSequence)->Arg(0);

// The feed of a VT stream without a terminal: text in ground through the bulk
// decoder with its C0 controls checked, sequences through the parser with
// every action checked.
class CheckingFeed {
 public:
  void feed(std::string_view text) {
    nimbrel::bench::feedParser(
        text, parser_, osc_, codepoints_,
        [&](const auto& action) {
          if (action) refused_ += checkStreamAction(*action) == StreamVerdict::drop;
        },
        [&](std::span<const char32_t> run) {
          for (const char32_t c : run) {
            if (c < 0x10) refused_ += checkStreamAction(Parser::Action::execute(std::uint8_t(c))) == StreamVerdict::drop;
          }
        });
  }

  std::size_t refused() const { return refused_; }

 private:
  Parser parser_;
  nimbrel::terminal::osc::Parser osc_;
  std::vector<char32_t> codepoints_ = std::vector<char32_t>(4096);
  std::size_t refused_ = 0;
};

void randomBytes(benchmark::State& state) {
  std::mt19937 random(8);
  std::string bytes(1 << 20, '\0');
  for (char& byte : bytes) byte = char(random());
  const LogSetup logging(state);
  for (auto _ : state) {
    CheckingFeed feed;
    feed.feed(bytes);
    benchmark::DoNotOptimize(feed.refused());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * bytes.size()));
}
BENCHMARK(randomBytes)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
