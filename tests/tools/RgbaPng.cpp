/*
 * Encodes one pixel buffer into a file through libspng, running each step only while the status is
 * still 0 and releasing the encoder and the file whatever that status is.
 */
#include "RgbaPng.h"

#include <spng.h>

#include <cstdio>

namespace nimbrel::tools {

bool writeRgbaPng(const std::string& path, std::span<const std::uint8_t> rgba, std::uint32_t width,
                  std::uint32_t height) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_ihdr header{};
  header.width = width;
  header.height = height;
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  int status = spng_set_png_file(context, file);
  if (status == 0) status = spng_set_ihdr(context, &header);
  if (status == 0) {
    status = spng_encode_image(context, rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  }
  spng_ctx_free(context);
  // Closing flushes what stdio still buffers, so a full disk may show only here.
  const bool closed = std::fclose(file) == 0;
  return status == 0 && closed;
}

}  // namespace nimbrel::tools
