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

#include <vterm.h>

#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "MixedOutput.h"
#include "base/Allocator.h"
#include "base/Utf8.h"
#include "platform/log/Log.h"
#include "terminal/TerminalStream.h"

namespace {

using nimbrel::terminal::StreamHandler;
using nimbrel::terminal::Terminal;
using nimbrel::terminal::TerminalStream;

constexpr std::size_t workload_size = 4 << 20;
constexpr std::size_t slice_size = 64 << 10;
constexpr int cols = 80;
constexpr int rows = 24;

void appendUtf8(std::string& out, char32_t c) { out += nimbrel::unicode::encodeUtf8(c).view(); }

char randomLetter(std::mt19937& random) { return char('a' + random() % 26); }

std::string asciiLines() {
  std::mt19937 random(1);
  std::string out;
  while (out.size() < workload_size) {
    for (unsigned n = random() % 120; n > 0; --n) out += random() % 7 == 0 ? ' ' : randomLetter(random);
    out += "\r\n";
  }
  return out;
}

std::string sgr256() {
  std::mt19937 random(2);
  std::string out;
  while (out.size() < workload_size) {
    out += fmt::format("\x1b[38;5;{};48;5;{}m{}", random() % 256, random() % 256, randomLetter(random));
  }
  return out;
}

// The same form with sixteen colour pairs: pages hold few styles, so this
// measures taking SGR apart and applying it rather than registering styles.
std::string sgrRepeatedStyles() {
  std::mt19937 random(2);
  std::string out;
  while (out.size() < workload_size) {
    out += fmt::format("\x1b[38;5;{};48;5;{}m{}", 100 + random() % 4, 100 + random() % 4, randomLetter(random));
  }
  return out;
}

std::string sgrTruecolor() {
  std::mt19937 random(3);
  std::string out;
  while (out.size() < workload_size) {
    out += fmt::format("\x1b[38;2;{};{};{}m{}", random() % 256, random() % 256, random() % 256, randomLetter(random));
  }
  return out;
}

// CJK ideographs, emoji (some with skin tones or as ZWJ sequences) and
// Latin letters with combining marks.
std::string cjkEmojiCombining() {
  std::mt19937 random(4);
  std::string out;
  while (out.size() < workload_size) {
    switch (random() % 4) {
      case 0:
      case 1:
        appendUtf8(out, char32_t(0x4E00 + random() % 0x5000));
        break;
      case 2:
        appendUtf8(out, char32_t(0x1F600 + random() % 0x40));
        if (random() % 3 == 0) appendUtf8(out, char32_t(0x1F3FB + random() % 5));
        if (random() % 5 == 0) out += "\u200D\U0001F4BB";
        break;
      case 3:
        out += randomLetter(random);
        appendUtf8(out, char32_t(0x0300 + random() % 0x30));
        break;
    }
    if (random() % 60 == 0) out += "\r\n";
  }
  return out;
}

// Whole screens drawn again line by line with absolute cursor addressing.
std::string fullScreenRedraws() {
  std::mt19937 random(5);
  std::string out;
  while (out.size() < workload_size) {
    out += "\x1b[H";
    for (int row = 1; row <= rows; ++row) {
      out += fmt::format("\x1b[{};1H\x1b[{}m", row, 30 + random() % 8);
      for (int col = 0; col < cols; ++col) out += randomLetter(random);
    }
  }
  return out;
}

// Lines written into the middle of the screen, scrolling a region.
std::string scrollRegion() {
  std::mt19937 random(6);
  std::string out = "\x1b[5;20r\x1b[20;1H";
  while (out.size() < workload_size) {
    for (unsigned n = random() % 80; n > 0; --n) out += randomLetter(random);
    out += "\r\n";
  }
  return out;
}

std::string randomBytes() {
  std::mt19937 random(7);
  std::string out(workload_size, '\0');
  for (char& byte : out) byte = char(random());
  return out;
}

std::string mixedOutput() { return nimbrel::bench::mixedOutput(workload_size); }

double threadSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void feedSlices(const std::string& input, auto&& feed_slice) {
  for (std::size_t at = 0; at < input.size(); at += slice_size) {
    feed_slice(std::string_view(input).substr(at, slice_size));
  }
}

// libvterm's screen, fed as ours is.
class LibvtermScreen {
 public:
  LibvtermScreen() : vt_(vterm_new(rows, cols), vterm_free) {
    vterm_set_utf8(vt_.get(), 1);
    VTermScreen* screen = vterm_obtain_screen(vt_.get());
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
  }

  void feed(const std::string& input) {
    feedSlices(input, [&](std::string_view slice) { vterm_input_write(vt_.get(), slice.data(), slice.size()); });
  }

 private:
  std::unique_ptr<VTerm, decltype(&vterm_free)> vt_;
};

// Standard error goes to /dev/null while this lives.
class StderrToDevNull {
 public:
  StderrToDevNull() : saved_(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  ~StderrToDevNull() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  StderrToDevNull(const StderrToDevNull&) = delete;
  StderrToDevNull& operator=(const StderrToDevNull&) = delete;

 private:
  int saved_;
};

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

struct Workload {
  const char* name;
  std::string (*make)();
  bool logged = false;
};
constexpr Workload workloads[] = {
    {"AsciiLines", asciiLines},
    {"Sgr256Colour", sgr256},
    {"SgrTruecolour", sgrTruecolor},
    {"SgrRepeatedStyles", sgrRepeatedStyles},
    {"CjkEmojiCombining", cjkEmojiCombining},
    {"FullScreenRedraws", fullScreenRedraws},
    {"ScrollRegion", scrollRegion},
    {"RandomBytes", randomBytes},
    {"MixedOutput", mixedOutput},
    {"RandomBytesLoggedToDevNull", randomBytes, true},
};

const bool registered = [] {
  for (const Workload& workload : workloads) {
    benchmark::RegisterBenchmark(workload.name, [input = workload.make(), logged = workload.logged](
                                                    benchmark::State& state) { feed(state, input, logged); })
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
