// The whole pty path, child to screen: `cat` of a 64 MiB file through
// nimbrel-pty (the child on a pseudo-terminal, the io-reader, the io stream)
// and through a detached tmux session of the same size, in the same run.
// Three corpora: printable ASCII lines, SGR-dense text (a colour change
// every few characters) and CJK lines of wide characters. Counters: wall
// time of each, and vs_tmux, tmux's time over ours.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "WholeProcess.h"

namespace {

using nimbrel::bench::InputFile;

constexpr std::size_t corpus_size = 64 << 20;

using Clock = std::chrono::steady_clock;

std::string asciiLine(std::size_t n) {
  std::string line = "line " + std::to_string(n) + ": ";
  while (line.size() < 78) line += char('a' + (line.size() + n) % 26);
  return line + "\n";
}

std::string sgrLine(std::size_t n) {
  std::string line;
  for (std::size_t word = 0; word < 12; ++word) {
    line += "\x1b[38;5;" + std::to_string((n + word * 7) % 256) + (word % 3 == 0 ? ";1m" : "m") + "word ";
  }
  return line + "\x1b[0m\n";
}

std::string cjkLine(std::size_t n) {
  std::string line;
  for (std::size_t i = 0; i < 39; ++i) {
    const char32_t c = U'\u4e00' + char32_t((n * 39 + i) % 0x5000);
    line += char(0xe0 | (c >> 12));
    line += char(0x80 | ((c >> 6) & 0x3f));
    line += char(0x80 | (c & 0x3f));
  }
  return line + "\n";
}

// Lines of one kind until the corpus is full.
std::string corpusOf(std::string (*line)(std::size_t)) {
  std::string bytes;
  for (std::size_t n = 0; bytes.size() < corpus_size; ++n) bytes += line(n);
  return bytes;
}

// The corpus of that kind in a file of its own for the life of the process.
const InputFile& corpus(int kind) {
  static const InputFile ascii(corpusOf(&asciiLine));
  static const InputFile sgr(corpusOf(&sgrLine));
  static const InputFile cjk(corpusOf(&cjkLine));
  switch (kind) {
    case 0:
      return ascii;
    case 1:
      return sgr;
    default:
      return cjk;
  }
}

// Seconds the shell command took; negative when it failed.
double timed(const std::string& command) {
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// cat in a fresh private tmux server's detached 80x24 session, until cat ends.
double throughTmux(const std::string& path) {
  // A server of its own each time: a new one on the socket of one still
  // exiting may be refused.
  static int runs = 0;
  const std::string tmux = "tmux -L nimbrel-pty-bench-" + std::to_string(::getpid()) + "-" + std::to_string(runs++) +
                           " -f /dev/null ";
  const double seconds = timed(tmux + "new-session -d -x 80 -y 24 'cat " + path + "; " + tmux +
                               "wait-for -S done; exec sleep 100' && " + tmux + "wait-for done");
  std::system((tmux + "kill-server 2>/dev/null").c_str());
  return seconds;
}

void PtyCat(benchmark::State& state) {
  const InputFile& input = corpus(int(state.range(0)));
  if (!input.ok()) return state.SkipWithError("cannot write the corpus");
  const std::string ours = std::string("'") + NIMBREL_PTY_TOOL + "' --timeout 600 -- cat " + input.path() + " >/dev/null";
  double total = 0;
  for (auto _ : state) {
    const double seconds = timed(ours);
    if (seconds < 0) return state.SkipWithError("nimbrel-pty failed");
    state.SetIterationTime(seconds);
    total += seconds;
  }
  double theirs = 0;
  for (std::int64_t i = 0; i < state.iterations(); ++i) {
    const double seconds = throughTmux(input.path());
    if (seconds < 0) return state.SkipWithError("tmux failed");
    theirs += seconds;
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(corpus_size));
  state.counters["tmux_s"] = theirs / double(state.iterations());
  state.counters["vs_tmux"] = theirs / total;
}
BENCHMARK(PtyCat)->ArgName("ascii_sgr_cjk")->DenseRange(0, 2)->UseManualTime()->Iterations(2)->Unit(
    benchmark::kMillisecond);

}  // namespace
