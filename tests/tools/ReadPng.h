#pragma once

// For the tool tests: a PNG file decoded by libspng's reader, which knows
// nothing of how the tool wrote it.

#include <spng.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nimbrel::tools::testing {

using Pixel = std::array<int, 4>;

struct Image {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;

  Pixel at(std::uint32_t x, std::uint32_t y) const {
    const std::size_t i = (std::size_t{y} * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

// An empty image when the file does not decode.
inline Image readPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  Image image;
  spng_ctx* context = spng_ctx_new(0);
  spng_set_png_buffer(context, bytes.data(), bytes.size());
  spng_ihdr header{};
  std::size_t size = 0;
  if (spng_get_ihdr(context, &header) == 0 && spng_decoded_image_size(context, SPNG_FMT_RGBA8, &size) == 0) {
    image.rgba.resize(size);
    if (spng_decode_image(context, image.rgba.data(), size, SPNG_FMT_RGBA8, 0) == 0) {
      image.width = header.width;
      image.height = header.height;
    }
  }
  spng_ctx_free(context);
  return image;
}

}  // namespace nimbrel::tools::testing
