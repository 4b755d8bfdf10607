#pragma once

// Image files for the background image tests, encoded by libspng and libjpeg
// from pixels the test chooses.

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <spng.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace nimbrel::renderer::testing {

using Bytes = std::vector<std::uint8_t>;

// An 8-bit RGBA PNG of `rgba` (rows top first).
inline Bytes encodePng(std::uint32_t width, std::uint32_t height, const Bytes& rgba) {
  spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = width;
  header.height = height;
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  int status = spng_set_ihdr(context, &header);
  if (status == 0) {
    status = spng_encode_image(context, rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  }
  std::size_t size = 0;
  void* encoded = status == 0 ? spng_get_png_buffer(context, &size, &status) : nullptr;
  spng_ctx_free(context);
  if (encoded == nullptr) std::abort();
  Bytes bytes(static_cast<const std::uint8_t*>(encoded), static_cast<const std::uint8_t*>(encoded) + size);
  std::free(encoded);
  return bytes;
}

// A baseline JPEG of `samples` (1 byte a pixel for gray, 3 for RGB; rows top
// first), at `quality`, without chroma subsampling.
inline Bytes encodeJpeg(std::uint32_t width, std::uint32_t height, int components, const Bytes& samples,
                        int quality = 100) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  for (int i = 0; i < info.num_components; ++i) info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = std::size_t{width} * static_cast<std::size_t>(components);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + info.next_scanline * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  Bytes bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace nimbrel::renderer::testing
