// A 64 MiB image sent the way clients send it: base64 in APC strings of 4096
// payload bytes, the first carrying the control data, each after it "m=1"
// until the last. Measured through the APC handler's byte feed and
// `complete`, and, on the same chunks, the base64 decoder alone: what the
// parsing around the decoding costs.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "terminal/kitty/ApcHandler.h"
#include "terminal/simd/Base64.h"

namespace {

constexpr std::size_t image_bytes = std::size_t(64) << 20;
constexpr std::size_t chunk_payload = 4096;

std::string base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = std::uint32_t(bytes[i]) << 16;
    if (n > 1) group |= std::uint32_t(bytes[i + 1]) << 8;
    if (n > 2) group |= bytes[i + 2];
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? alphabet[group >> (18 - 6 * k) & 63] : '=';
  }
  return out;
}

struct Transmission {
  std::vector<std::string> strings;  // each APC string's bytes, "G" first
  std::vector<std::string_view> payloads;
  std::size_t bytes = 0;  // of all strings
};

const Transmission& transmission() {
  static const Transmission t = [] {
    std::mt19937 random(5);
    std::vector<std::uint8_t> image(image_bytes);
    for (auto& b : image) b = std::uint8_t(random());
    const std::string text = base64(image);
    Transmission out;
    for (std::size_t at = 0; at < text.size(); at += chunk_payload) {
      const bool last = at + chunk_payload >= text.size();
      std::string head = at == 0 ? "Ga=t,i=1,f=32,s=4096,v=4096,m=1;" : last ? "Gm=0;" : "Gm=1;";
      out.strings.push_back(head + text.substr(at, chunk_payload));
      out.bytes += out.strings.back().size();
    }
    for (const std::string& s : out.strings) out.payloads.push_back(std::string_view(s).substr(s.find(';') + 1));
    return out;
  }();
  return t;
}

void feedAndComplete(benchmark::State& state) {
  const Transmission& t = transmission();
  nimbrel::terminal::apc::Handler handler;
  nimbrel::Allocator& allocator = nimbrel::heapAllocator();
  std::size_t decoded = 0;
  for (auto _ : state) {
    for (const std::string& string : t.strings) {
      handler.start();
      for (const char byte : string) handler.feed(allocator, std::uint8_t(byte));
      const std::optional<nimbrel::terminal::kitty::graphics::Command> command = handler.complete();
      decoded += command->data.size();
    }
  }
  benchmark::DoNotOptimize(decoded);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(t.bytes));
}
BENCHMARK(feedAndComplete)->Unit(benchmark::kMillisecond);

void base64DecodeAlone(benchmark::State& state) {
  const Transmission& t = transmission();
  std::vector<std::uint8_t> output(chunk_payload);
  for (auto _ : state) {
    for (const std::string_view payload : t.payloads) {
      const auto decoded = nimbrel::terminal::simd::base64Decode(
          {reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()}, output.data());
      benchmark::DoNotOptimize(decoded);
    }
  }
  benchmark::ClobberMemory();
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(t.bytes));
}
BENCHMARK(base64DecodeAlone)->Unit(benchmark::kMillisecond);

}  // namespace
