// Throughput of a tmux pane's output through control mode: %output lines, as
// tmux writes them (control bytes and backslashes escaped, about 1 KiB of
// output per line), through the control-stream parser and the viewer into an
// 80x24 pane, in bytes of pane output per second. The same pane output goes
// straight to a terminal-only stream of the same size in the same run; the
// counter vs_direct is our rate over that one.

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>

#include <fmt/format.h>

#include "base/Allocator.h"
#include "terminal/TerminalStream.h"
#include "terminal/tmux/Layout.h"
#include "terminal/tmux/control/StreamParser.h"
#include "terminal/tmux/viewer/Viewer.h"

namespace {

using namespace nimbrel;
using namespace nimbrel::terminal;
using Clock = std::chrono::steady_clock;

constexpr std::size_t workload_size = 2 << 20;
constexpr std::size_t output_per_line = 1024;

// A shell's output: coloured words and lines.
std::string paneOutput() {
  std::mt19937 random(1);
  std::string out;
  while (out.size() < workload_size) {
    for (unsigned n = random() % 12; n > 0; --n) {
      out += fmt::format("\x1b[3{}m", random() % 8);
      for (unsigned k = 1 + random() % 9; k > 0; --k) out += char('a' + random() % 26);
      out += "\x1b[0m ";
    }
    out += "\r\n";
  }
  return out;
}

std::string escaped(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\') {
      out += fmt::format("\\{:03o}", static_cast<unsigned char>(c));
    } else {
      out += c;
    }
  }
  return out;
}

// The control stream of a one-pane session, up to where its output begins.
std::string sessionStart() {
  const std::string layout = "80x24,0,0,1";
  return fmt::format("%begin 1 1 0\r\n%end 1 1 0\r\n%session-changed $0 s\r\n%begin 1 2 1\r\n3.3a\r\n%end 1 2 1\r\n"
                     "%begin 1 3 1\r\n$0 @1 80 24 {:04x},{}\r\n%end 1 3 1\r\n",
                     tmux::Layout::checksum(layout), layout);
}

std::string outputLines(const std::string& output) {
  std::string out;
  for (std::size_t at = 0; at < output.size(); at += output_per_line) {
    out += "%output %1 " + escaped(std::string_view(output).substr(at, output_per_line)) + "\r\n";
  }
  return out;
}

void feed(tmux::control::StreamParser& parser, tmux::viewer::Viewer& viewer, std::string_view stream) {
  for (const char byte : stream) {
    const Result<std::optional<tmux::control::Notification>> put = parser.put(std::uint8_t(byte));
    if (put && *put) viewer.next(**put);
  }
}

double directRate(const std::string& output, std::int64_t passes) {
  Terminal terminal = *Terminal::init(heapAllocator(), {.cols = 80, .rows = 24});
  TerminalStream stream{StreamHandler(terminal)};
  const auto start = Clock::now();
  for (std::int64_t pass = 0; pass < passes; ++pass) stream.nextSlice(output);
  return double(passes) * double(output.size()) / std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ControlModeOutput(benchmark::State& state) {
  const std::string output = paneOutput();
  const std::string lines = outputLines(output);
  tmux::control::StreamParser parser = *tmux::control::StreamParser::init(heapAllocator(), 1 << 20);
  tmux::viewer::ViewerPtr viewer = *tmux::viewer::Viewer::create(heapAllocator());
  feed(parser, *viewer, sessionStart());
  if (viewer->panes().size() != 1) state.SkipWithError("the pane was not mirrored");
  const auto start = Clock::now();
  for (auto _ : state) feed(parser, *viewer, lines);
  const double our_rate =
      double(state.iterations()) * double(output.size()) / std::chrono::duration<double>(Clock::now() - start).count();
  const double direct_rate = directRate(output, std::max<std::int64_t>(state.iterations(), 1));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(output.size()));
  state.counters["direct_MB/s"] = direct_rate / 1e6;
  state.counters["vs_direct"] = our_rate / direct_rate;
}
BENCHMARK(BM_ControlModeOutput)->Unit(benchmark::kMillisecond);

}  // namespace
