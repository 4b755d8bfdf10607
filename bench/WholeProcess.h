#pragma once

// Timing a tool as a whole process, reading included: its input in a file of
// its own, fed on standard input, its output thrown away, and the wall time
// and peak resident memory of the run; nimbrel-vt against a libvterm screen
// driver in the same benchmark.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace nimbrel::bench {

// Bytes in a temporary file for the life of the object.
class InputFile {
 public:
  explicit InputFile(const std::string& bytes)
      : path_((std::filesystem::temp_directory_path() / "nimbrel-bench-input-XXXXXX").string()) {
    const int fd = ::mkstemp(path_.data());
    if (fd < 0) return;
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

struct Run {
  double seconds = 0;
  double peak_mib = 0;
  bool ok = false;
};

// Runs `tool` with `arguments`, the file on standard input; it succeeds
// when the tool exits with `expected_status`.
inline Run runTool(const char* tool, const std::vector<std::string>& arguments, const InputFile& input,
                   int expected_status = 0) {
  std::vector<char*> argv{const_cast<char*>(tool)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open(input.path().c_str(), O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0) ::_exit(127);
    ::execv(tool, argv.data());
    ::_exit(127);
  }
  Run result;
  int status = 0;
  rusage usage{};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) return result;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.peak_mib = double(usage.ru_maxrss) / 1024;  // ru_maxrss is in KiB
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == expected_status;
  return result;
}

struct Tool {
  const char* path;
  std::vector<std::string> arguments;
  int status = 0;
};

// Runs `ours` once per iteration, each iteration timed by its wall time, and
// then `libvterm` as often. Counters: peak_MiB, the peak resident memory of
// ours; libvterm_s and libvterm_peak_MiB, its time per run and its peak;
// vs_libvterm, its time over ours.
inline void timeAgainstLibvterm(benchmark::State& state, const Tool& ours, const Tool& libvterm,
                                const InputFile& input) {
  if (!input.ok()) return state.SkipWithError("cannot write the input file");
  double our_seconds = 0;
  double our_peak = 0;
  for (auto _ : state) {
    const Run ran = runTool(ours.path, ours.arguments, input);
    if (!ran.ok) return state.SkipWithError("nimbrel-vt failed");
    state.SetIterationTime(ran.seconds);
    our_seconds += ran.seconds;
    our_peak = std::max(our_peak, ran.peak_mib);
  }
  double their_seconds = 0;
  double their_peak = 0;
  for (std::int64_t i = 0; i < state.iterations(); ++i) {
    const Run ran = runTool(libvterm.path, libvterm.arguments, input);
    if (!ran.ok) return state.SkipWithError("vterm-screen failed");
    their_seconds += ran.seconds;
    their_peak = std::max(their_peak, ran.peak_mib);
  }
  state.counters["peak_MiB"] = our_peak;
  state.counters["libvterm_s"] = their_seconds / double(state.iterations());
  state.counters["libvterm_peak_MiB"] = their_peak;
  state.counters["vs_libvterm"] = their_seconds / our_seconds;
}

}  // namespace nimbrel::bench
