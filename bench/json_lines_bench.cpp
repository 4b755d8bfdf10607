// The streamed JSON line reader over a 20 MB server-sent-events reply (text
// deltas, tool input pieces and usage, made once from a fixed seed), fed in
// 16 KiB chunks as a transfer delivers them, beside python3 reading the
// same file line by line with json.loads in the same run (timed inside
// Python, without its start-up). Counters: each one's seconds per reading,
// vs_python (our time over Python's) and the object count, which must agree.

#include <benchmark/benchmark.h>

#include <stdio.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <fmt/format.h>

#include "net/JsonLineReader.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kFixtureBytes = 20u * 1000 * 1000;
constexpr std::size_t kChunk = 16 * 1024;

// Out of ten events, on average one is a tool input piece, one a usage message, one a ping and
// seven are text. Taking the remainder of the generator's output, instead of using a library
// distribution, gives the same bytes with any standard library. Doubled braces are fmt's escape
// for a single one.
std::string eventOf(std::mt19937& random, std::size_t index) {
  const auto below = [&random](unsigned bound) { return static_cast<unsigned>(random() % bound); };
  switch (below(10)) {
    case 0:
      return fmt::format(
          "event: content_block_delta\ndata: {{\"type\":\"content_block_delta\",\"index\":{},\"delta\":"
          "{{\"type\":\"input_json_delta\",\"partial_json\":\"{{\\\"path\\\": \\\"src/file{}.cpp\\\"\"}}}}\n\n",
          index % 8, below(1000));
    case 1:
      return fmt::format("event: message_delta\ndata: {{\"type\":\"message_delta\",\"usage\":{{\"output_tokens\":{}}}}}\n\n",
                         below(100000));
    // A comment line with no data field, so it adds nothing to Python's count, and ours must
    // agree.
    case 2:
      return ": ping\n\n";
    default:
      return fmt::format(
          "event: content_block_delta\ndata: {{\"type\":\"content_block_delta\",\"index\":0,\"delta\":"
          "{{\"type\":\"text_delta\",\"text\":\"word {} of the answer, caf\\u00e9 \\u65e5\\u672c {} \"}}}}\n\n",
          below(100000), index);
  }
}

// Holds the same bytes twice: in memory for our reader and in a file for Python.
struct Fixture {
  Fixture() {
    char name[] = "/tmp/json-lines-bench-XXXXXX.sse";
    // The 4 is the length of the ".sse" suffix. mkstemps writes the chosen name back into the
    // array, so the path is taken after the call.
    const int fd = ::mkstemps(name, 4);
    ::close(fd);
    path = name;
    std::mt19937 random(29112);
    // Stops after the first event that brings the body to 20,000,000 bytes or more, so the last
    // event is whole.
    for (std::size_t index = 0; body.size() < kFixtureBytes; ++index) body += eventOf(random, index);
    body += "data: [DONE]\n\n";
    // The temporary stream closes at the end of this statement, which puts the whole body in the
    // file before Python opens it.
    std::ofstream(path, std::ios::binary) << body;
  }
  ~Fixture() { std::filesystem::remove(path); }

  std::filesystem::path path;
  std::string body;
};

const Fixture& fixture() {
  static const Fixture made;
  return made;
}

// Feeds the whole body and finishes the stream before reading starts on this same thread, so the
// stream is made with a size one larger than the body.
std::size_t ourObjects() {
  using namespace vorlix::StreamingHTTP;
  const std::string& body = fixture().body;
  auto [stream, writer] = vorlix::ByteStream::make(body.size() + 1);
  // The last chunk may be shorter than 16 KiB, as substr stops at the end of the body.
  for (std::size_t at = 0; at < body.size(); at += kChunk) writer.append(std::string_view(body).substr(at, kChunk));
  writer.finish();
  std::size_t objects = 0;
  const auto end = forEachJSONObject(stream, std::nullopt, LineMode::serverSentEvents, [&](nlohmann::json&&) {
    ++objects;
    return true;
  });
  benchmark::DoNotOptimize(end);
  return objects;
}

// Python's seconds and object count, printed by itself.
std::pair<double, std::size_t> pythonReading() {
  // The shell takes the script in single quotes, so the Python code must use double quotes alone.
  // Its clock starts before the file is opened, and the [DONE] line ends the loop uncounted.
  const std::string command = "python3 -c 'import json, sys, time\n"
                              "start = time.perf_counter(); count = 0\n"
                              "for line in open(sys.argv[1], \"rb\"):\n"
                              "    if line.startswith(b\"data:\"):\n"
                              "        payload = line[5:].strip()\n"
                              "        if payload == b\"[DONE]\": break\n"
                              "        json.loads(payload); count += 1\n"
                              "print(time.perf_counter() - start, count)' " +
                              fixture().path.string();
  FILE* pipe = ::popen(command.c_str(), "r");
  double seconds = 0;
  std::size_t count = 0;
  if (pipe != nullptr) {
    // If Python is missing or fails, the count stays 0 and the caller reports a mismatch.
    if (std::fscanf(pipe, "%lf %zu", &seconds, &count) != 2) seconds = 0;
    ::pclose(pipe);
  }
  return {seconds, count};
}

void BM_JsonLinesBesidePython(benchmark::State& state) {
  double ours = 0;
  double python = 0;
  std::size_t objects = 0;
  std::size_t pythonObjects = 0;
  // Python runs inside the loop, so the benchmark's own wall time covers both readers and Python's
  // start-up. Compare the two through the counters, which come from separate sums.
  for (auto _ : state) {
    const auto start = Clock::now();
    objects = ourObjects();
    ours += std::chrono::duration<double>(Clock::now() - start).count();
    const auto [seconds, count] = pythonReading();
    python += seconds;
    pythonObjects = count;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["ours_s"] = ours / runs;
  state.counters["python_s"] = python / runs;
  // Below 1 means ours is faster: 0.2 s against 0.4 s gives 0.5. It is 0 when Python gave no time.
  state.counters["vs_python"] = python > 0 ? ours / python : 0;
  state.counters["objects"] = static_cast<double>(objects);
  // Compares the counts of the last iteration; every iteration reads the same body.
  if (objects != pythonObjects) state.SkipWithError(fmt::format("{} objects, Python {}", objects, pythonObjects).c_str());
  state.SetBytesProcessed(static_cast<std::int64_t>(runs * static_cast<double>(fixture().body.size())));
}

BENCHMARK(BM_JsonLinesBesidePython)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
