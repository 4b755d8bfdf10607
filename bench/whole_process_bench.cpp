// The whole process, reading included: nimbrel-vt and a libvterm screen
// driver (vterm-screen) each read the same 64 MiB of mixed output
// (MixedOutput.h) from a file on standard input into an 80x24 screen and
// print it. Counters: wall time and peak resident memory of each, and
// vs_libvterm, libvterm's wall time over ours.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "MixedOutput.h"

namespace {

constexpr std::size_t input_size = 64 << 20;

using Clock = std::chrono::steady_clock;

// The input, in a file of its own for the life of the process.
class InputFile {
 public:
  InputFile() : path_((std::filesystem::temp_directory_path() / "nimbrel-whole-process-XXXXXX").string()) {
    const int fd = ::mkstemp(path_.data());
    if (fd < 0) return;
    const std::string bytes = nimbrel::bench::mixedOutput(input_size);
    ok_ = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    ::close(fd);
  }
  ~InputFile() { std::filesystem::remove(path_); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool ok_ = false;
};

const InputFile& input() {
  static const InputFile file;
  return file;
}

struct Run {
  double seconds = 0;
  double peak_mib = 0;
  bool ok = false;
};

// Runs `tool` with the input on standard input and its output thrown away.
Run run(const char* tool) {
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open(input().path().c_str(), O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0) ::_exit(127);
    ::execl(tool, tool, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Run result;
  int status = 0;
  rusage usage{};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) return result;
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.peak_mib = double(usage.ru_maxrss) / 1024;  // ru_maxrss is in KiB
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

void WholeProcessMixedOutput(benchmark::State& state) {
  if (!input().ok()) return state.SkipWithError("cannot write the input file");
  double ours = 0;
  double our_peak = 0;
  for (auto _ : state) {
    const Run ran = run(NIMBREL_VT_TOOL);
    if (!ran.ok) return state.SkipWithError("nimbrel-vt failed");
    state.SetIterationTime(ran.seconds);
    ours += ran.seconds;
    our_peak = std::max(our_peak, ran.peak_mib);
  }
  double theirs = 0;
  double their_peak = 0;
  for (std::int64_t i = 0; i < state.iterations(); ++i) {
    const Run ran = run(VTERM_SCREEN_TOOL);
    if (!ran.ok) return state.SkipWithError("vterm-screen failed");
    theirs += ran.seconds;
    their_peak = std::max(their_peak, ran.peak_mib);
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(input_size));
  state.counters["peak_MiB"] = our_peak;
  state.counters["libvterm_s"] = theirs / double(state.iterations());
  state.counters["libvterm_peak_MiB"] = their_peak;
  state.counters["vs_libvterm"] = theirs / ours;
}
BENCHMARK(WholeProcessMixedOutput)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
