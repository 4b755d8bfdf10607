// The WebSocket codec decoding 64 MiB of mixed frames (125 B to 64 KiB,
// half of them masked, made once from a fixed seed) from a receive buffer
// fed 4 KiB at a time, as a connection's reads deliver them, beside the
// floor in the same run: copying the same bytes in the same pieces into
// storage made beforehand and XORing each masked payload with its key. Counters: each one's seconds
// per pass and vs_floor, our time over the floor's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "net/WebSocketCodec.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kWireBytes = 64u << 20;
constexpr std::size_t kRead = 4096;

struct Wire {
  Wire() {
    std::mt19937 random(26204);
    const std::size_t sizes[] = {125, 1024, 4096, 16384, 65536};
    while (bytes.size() < kWireBytes) {
      vorlix::WebSocketFrame frame{.fin = true, .opcode = vorlix::WebSocketOpcode::binary, .payload = {}};
      frame.payload.resize(sizes[random() % 5], std::uint8_t(random()));
      const bool masked = random() % 2 == 0;
      const vorlix::WebSocketBytes encoded =
          masked ? vorlix::WebSocketCodec::encodeMaskedFrame(frame) : vorlix::WebSocketCodec::encodeFrame(frame);
      // Where each payload starts, its size and key, for the floor.
      const std::size_t header = encoded.size() - frame.payload.size();
      payloads.push_back({bytes.size() + header, frame.payload.size(), masked ? bytes.size() + header - 4 : 0});
      bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
  }

  struct Payload {
    std::size_t start;
    std::size_t size;
    // 0 for an unmasked frame.
    std::size_t key;
  };
  std::vector<std::uint8_t> bytes;
  std::vector<Payload> payloads;
};

const Wire& wire() {
  static const Wire made;
  return made;
}

std::size_t decoded() {
  const std::vector<std::uint8_t>& bytes = wire().bytes;
  vorlix::WebSocketBuffer buffer;
  std::size_t frames = 0;
  for (std::size_t at = 0; at < bytes.size(); at += kRead) {
    buffer.append(std::span(bytes).subspan(at, std::min(kRead, bytes.size() - at)));
    while (true) {
      auto frame = vorlix::WebSocketCodec::decodeFrame(buffer, false, 16'777'216);
      if (!frame || !*frame) break;
      benchmark::DoNotOptimize((*frame)->payload.data());
      ++frames;
    }
  }
  return frames;
}

// Into storage made once, outside the timing: the copy and the XOR alone.
std::size_t floorPass(std::vector<std::uint8_t>& received) {
  const Wire& made = wire();
  for (std::size_t at = 0; at < made.bytes.size(); at += kRead) {
    std::memcpy(received.data() + at, made.bytes.data() + at, std::min(kRead, made.bytes.size() - at));
  }
  for (const Wire::Payload& payload : made.payloads) {
    if (payload.key == 0) continue;
    std::uint8_t* const bytes = received.data() + payload.start;
    for (std::size_t i = 0; i < payload.size; ++i) bytes[i] ^= received[payload.key + (i & 3)];
  }
  benchmark::DoNotOptimize(received.data());
  return made.payloads.size();
}

void BM_WebSocketDecodeBesideFloor(benchmark::State& state) {
  double ours = 0;
  double floor = 0;
  std::vector<std::uint8_t> received(wire().bytes.size());
  for (auto _ : state) {
    auto start = Clock::now();
    const std::size_t frames = decoded();
    ours += std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    const std::size_t expected = floorPass(received);
    floor += std::chrono::duration<double>(Clock::now() - start).count();
    if (frames != expected) state.SkipWithError("the decoder lost frames");
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["ours_s"] = ours / runs;
  state.counters["floor_s"] = floor / runs;
  state.counters["vs_floor"] = floor > 0 ? ours / floor : 0;
  state.SetBytesProcessed(static_cast<std::int64_t>(runs * static_cast<double>(wire().bytes.size())));
}

BENCHMARK(BM_WebSocketDecodeBesideFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
