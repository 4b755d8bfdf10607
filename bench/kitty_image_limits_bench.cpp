// Hostile kitty graphics transmissions, each sent once per iteration through
// `transmit` on a fresh terminal with the default storage limit, as program
// output would send it:
//   - a valid PNG of 10000 x 10000 pixels, whose 400 MB of pixels the storage
//     cannot hold;
//   - about 400 KB of zlib data that inflates to more than a loading image may
//     hold, declared as a 100 x 100 RGBA image, and sent again as PNG data,
//     whose inflated size nothing declares.
// Beside each, the peer: libspng decoding the same PNG, and zlib inflating the
// same data into one block, i.e. the whole work of the payload. Counters:
// peak_MiB, the most resident memory the iterations added.

#include <benchmark/benchmark.h>
#include <spng.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "terminal/Terminal.h"
#include "terminal/kitty/Graphics.h"

namespace {

namespace graphics = nimbrel::terminal::kitty::graphics;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t png_side = 10'000;
constexpr std::size_t bomb_output = std::size_t(401) << 20;  // past the 400 MiB a loading image holds

Bytes deflate(const Bytes& bytes) {
  uLongf size = compressBound(uLong(bytes.size()));
  Bytes out(size);
  compress2(out.data(), &size, bytes.data(), uLong(bytes.size()), 9);
  out.resize(size);
  return out;
}

void appendChunk(Bytes& png, std::string_view kind, const Bytes& data) {
  for (const int shift : {24, 16, 8, 0}) png.push_back(std::uint8_t(data.size() >> shift));
  const std::size_t start = png.size();
  png.insert(png.end(), kind.begin(), kind.end());
  png.insert(png.end(), data.begin(), data.end());
  const uLong crc = crc32(0, png.data() + start, uInt(png.size() - start));
  for (const int shift : {24, 16, 8, 0}) png.push_back(std::uint8_t(crc >> shift));
}

// A transparent RGBA image: 400 MB of rows, 400 KB compressed.
const Bytes& bombPng() {
  static const Bytes png = [] {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    for (const std::uint32_t side : {png_side, png_side})
      for (const int shift : {24, 16, 8, 0}) header.push_back(std::uint8_t(side >> shift));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, not interlaced
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", deflate(Bytes(std::size_t(png_side) * (1 + png_side * 4))));
    appendChunk(out, "IEND", {});
    return out;
  }();
  return png;
}

const Bytes& zlibBomb() {
  static const Bytes bomb = deflate(Bytes(bomb_output));
  return bomb;
}

// Resident memory in KiB, as /proc/self/status reports it.
long statusKib(std::string_view field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field)) return std::stol(line.substr(field.size()));
  }
  return 0;
}

// Runs `body` once per iteration and reports, as peak_MiB, the most resident
// memory it added: the high-water mark starts again from what is resident.
template <class Body>
void measure(benchmark::State& state, Body body) {
  const long before = statusKib("VmRSS:");
  std::ofstream("/proc/self/clear_refs") << "5";
  for (auto _ : state) body();
  state.counters["peak_MiB"] = double(statusKib("VmHWM:") - before) / 1024;
}

void sendOnce(benchmark::State& state, const graphics::Transmission& transmission, const Bytes& payload) {
  nimbrel::Allocator& heap = nimbrel::heapAllocator();
  measure(state, [&] {
    nimbrel::terminal::Terminal terminal = *nimbrel::terminal::Terminal::init(heap, {.cols = 80, .rows = 24});
    graphics::ByteBuffer data(heap);
    if (!data.append(payload)) state.SkipWithError("no memory for the payload");
    const graphics::Command command{graphics::Transmit{transmission}, graphics::Quiet::all, std::move(data)};
    const auto sent = graphics::transmit(terminal, command, nimbrel::platform::processEnvironment());
    benchmark::DoNotOptimize(sent);
  });
}

void pngBomb(benchmark::State& state) {
  sendOnce(state, {.image_id = 1, .format = graphics::Transmission::Format::png}, bombPng());
}
BENCHMARK(pngBomb)->Unit(benchmark::kMillisecond);

void pngBombDecodedBySpng(benchmark::State& state) {
  const Bytes& png = bombPng();
  measure(state, [&] {
    spng_ctx* const context = spng_ctx_new(0);
    spng_set_png_buffer(context, png.data(), png.size());
    std::size_t size = 0;
    spng_decoded_image_size(context, SPNG_FMT_RGBA8, &size);
    const auto pixels = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    benchmark::DoNotOptimize(spng_decode_image(context, pixels.get(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS));
    spng_ctx_free(context);
  });
}
BENCHMARK(pngBombDecodedBySpng)->Unit(benchmark::kMillisecond);

void zlibBombDeclared100x100(benchmark::State& state) {
  sendOnce(state,
           {.width = 100, .height = 100, .image_id = 1, .format = graphics::Transmission::Format::rgba,
            .compression = graphics::Transmission::Compression::zlib_deflate},
           zlibBomb());
}
BENCHMARK(zlibBombDeclared100x100)->Unit(benchmark::kMillisecond);

void zlibBombAsPng(benchmark::State& state) {
  sendOnce(state,
           {.image_id = 1, .format = graphics::Transmission::Format::png,
            .compression = graphics::Transmission::Compression::zlib_deflate},
           zlibBomb());
}
BENCHMARK(zlibBombAsPng)->Unit(benchmark::kMillisecond);

void zlibBombInflatedByZlib(benchmark::State& state) {
  const Bytes& bomb = zlibBomb();
  measure(state, [&] {
    const auto out = std::make_unique_for_overwrite<std::uint8_t[]>(bomb_output);
    uLongf size = uLongf(bomb_output);
    benchmark::DoNotOptimize(uncompress(out.get(), &size, bomb.data(), uLong(bomb.size())));
  });
}
BENCHMARK(zlibBombInflatedByZlib)->Unit(benchmark::kMillisecond);

}  // namespace
