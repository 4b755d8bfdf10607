// The scrollback recorder under a flood. In the process: a pane buffer's
// append at 64 B, 1 KiB and 16 KiB chunks with history on and off (bytes
// per second should hold steady from 1 KiB up: the ring costs a copy per
// chunk, never a move of what it keeps), and one save of a full buffer.
// As whole processes: `cat` of 256 MiB of mixed output through
// vorlix-pane-record, without and with history, against nimbrel-pty's
// same pty path without the recorder, in the same run. Counters: the
// peer's seconds and the recorder's cost over it (vs_pty, 1.25 is 25 %
// more). The flood is large enough for the bytes to outweigh what each
// tool costs once, which `true` through both shows: vorlix-pane-record
// starts a whole surface, its renderer's context included.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "MixedOutput.h"
#include "WholeProcess.h"
#include "base/UUID.h"
#include "terminal/history/ScrollbackBuffer.h"
#include "terminal/history/ScrollbackStore.h"

namespace {

using nimbrel::bench::InputFile;
using vorlix::ScrollbackBuffer;

constexpr std::size_t flood_size = 256 << 20;

// A folder of its own for the life of the object.
class Folder {
 public:
  Folder() : path_((std::filesystem::temp_directory_path() / "scrollback-bench-XXXXXX").string()) {
    if (::mkdtemp(path_.data()) == nullptr) path_.clear();
  }
  ~Folder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void BufferAppend(benchmark::State& state) {
  const auto chunk_size = static_cast<std::size_t>(state.range(0));
  const bool history = state.range(1) != 0;
  const std::string chunk = nimbrel::bench::mixedOutput(chunk_size).substr(0, chunk_size);
  const ScrollbackBuffer::Bytes bytes(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
  ScrollbackBuffer buffer(0, history);
  // As often as the flush would: well before the history is full.
  const std::int64_t hand_over_every = std::int64_t(ScrollbackBuffer::history_limit / 2 / chunk_size);
  std::int64_t appended = 0;
  for (auto _ : state) {
    buffer.append(bytes, 1);
    if (history && ++appended % hand_over_every == 0) benchmark::DoNotOptimize(buffer.takeHistory());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(chunk_size));
}
BENCHMARK(BufferAppend)->ArgNames({"chunk", "history"})->ArgsProduct({{64, 1024, 16384}, {0, 1}});

void SaveFullBuffer(benchmark::State& state) {
  const Folder data;
  vorlix::ScrollbackStore store({.dataFolder = [&data] { return std::filesystem::path(data.path()); }});
  ScrollbackBuffer buffer(0, false);
  const std::string flood = nimbrel::bench::mixedOutput(ScrollbackBuffer::scrollback_limit * 2);
  buffer.append({reinterpret_cast<const std::uint8_t*>(flood.data()), flood.size()}, 1);
  const vorlix::UUID pane;
  for (auto _ : state) {
    buffer.append({reinterpret_cast<const std::uint8_t*>(flood.data()), 1}, 2);
    store.save(*buffer.takeDirty(3), pane, vorlix::Date::now());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(ScrollbackBuffer::scrollback_limit));
}
BENCHMARK(SaveFullBuffer)->Unit(benchmark::kMicrosecond);

const InputFile& flood() {
  static const InputFile file(nimbrel::bench::mixedOutput(flood_size));
  return file;
}

double secondsOf(const char* tool, const std::vector<std::string>& arguments, const InputFile& input = flood()) {
  const nimbrel::bench::Run run = nimbrel::bench::runTool(tool, arguments, input);
  return run.ok ? run.seconds : -1;
}

void RecordedCat(benchmark::State& state) {
  if (!flood().ok()) return state.SkipWithError("cannot write the flood");
  const bool history = state.range(0) != 0;
  double ours = 0;
  double theirs = 0;
  for (auto _ : state) {
    const Folder data;
    std::vector<std::string> arguments{"--data", data.path()};
    if (history) arguments.emplace_back("--history");
    arguments.insert(arguments.end(), {"--", "cat", flood().path()});
    const double recorded = secondsOf(VORLIX_PANE_RECORD_TOOL, arguments);
    const double plain = secondsOf(NIMBREL_PTY_TOOL, {"--timeout", "600", "--", "cat", flood().path()});
    if (recorded < 0 || plain < 0) return state.SkipWithError("a tool failed");
    state.SetIterationTime(recorded);
    ours += recorded;
    theirs += plain;
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(flood_size));
  state.counters["pty_s"] = theirs / double(state.iterations());
  state.counters["vs_pty"] = ours / theirs;
}
BENCHMARK(RecordedCat)->ArgName("history")->DenseRange(0, 1)->UseManualTime()->Iterations(3)->Unit(
    benchmark::kMillisecond);

void RecordedTrue(benchmark::State& state) {
  const InputFile nothing("");
  double ours = 0;
  double theirs = 0;
  for (auto _ : state) {
    const Folder data;
    const double recorded = secondsOf(VORLIX_PANE_RECORD_TOOL, {"--data", data.path(), "--", "true"}, nothing);
    const double plain = secondsOf(NIMBREL_PTY_TOOL, {"--", "true"}, nothing);
    if (recorded < 0 || plain < 0) return state.SkipWithError("a tool failed");
    state.SetIterationTime(recorded);
    ours += recorded;
    theirs += plain;
  }
  state.counters["pty_s"] = theirs / double(state.iterations());
  state.counters["vs_pty"] = ours / theirs;
}
BENCHMARK(RecordedTrue)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
