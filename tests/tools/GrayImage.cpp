/*
 * Turns a buffer of coverage bytes into an image, either as text on standard output or encoded
 * through libspng into a file that is opened and closed here.
 */
#include "GrayImage.h"

#include <spng.h>

#include <cstdio>

void printPgm(const std::vector<std::uint8_t>& alpha, std::int32_t width, std::int32_t height) {
  std::printf("P2\n%d %d\n255\n", width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      std::printf(x == 0 ? "%d" : " %d", alpha[std::size_t(y * width + x)]);
    }
    std::printf("\n");
  }
}

bool writePng(const std::string& file, const std::vector<std::uint8_t>& alpha, std::int32_t width,
              std::int32_t height) {
  FILE* const out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return false;
  spng_ctx* const ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_ihdr ihdr{};
  ihdr.width = std::uint32_t(width);
  ihdr.height = std::uint32_t(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
  const bool written = spng_set_png_file(ctx, out) == 0 && spng_set_ihdr(ctx, &ihdr) == 0 &&
                       spng_encode_image(ctx, alpha.data(), alpha.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0;
  spng_ctx_free(ctx);
  // The file is closed first, so that this happens after a failed encode too; a failed close makes
  // the result false, since buffered bytes may reach the disk only then.
  return std::fclose(out) == 0 && written;
}
