/*
 * Decodes a PNG held in memory into 8-bit RGBA with libspng, in two stages: open reads the header
 * for the size, and decode allocates and fills the pixels. Between the two a caller can refuse an
 * image by its decodedSize, as decodePng does, before pixel memory is taken. The context refers to
 * the PNG bytes without copying them, so they must outlive the decoder.
 */
#include "terminal/kitty/Png.h"

#include <spng.h>

#include "platform/log/Log.h"

namespace nimbrel::terminal::kitty::graphics {

namespace {

constexpr Scope png_scope = "wuffs_png";

// Ancillary chunks (text, profiles) may be compressed; what the decoder keeps
// of them is capped, so a small file cannot inflate into a large one there.
constexpr std::size_t ancillary_chunk_cache = 32u << 20;

// Running out of memory is kept apart from bad data and is not logged here.
Error decodeError(int status) {
  if (status == SPNG_EMEM) return Error::OutOfMemory;
  log(Level::warning, png_scope, "decode err={}", spng_strerror(status));
  return Error::WuffsError;
}

}  // namespace

Result<PngDecoder> PngDecoder::open(std::span<const std::uint8_t> png) noexcept {
  spng_ctx* const context = spng_ctx_new(0);
  if (context == nullptr) return fail(Error::OutOfMemory);
  // Owns the context from here on, so the early return below frees it.
  PngDecoder decoder(context, 0, 0);
  int status = spng_set_png_buffer(context, png.data(), png.size());
  if (status == SPNG_OK) status = spng_set_chunk_limits(context, png.size(), ancillary_chunk_cache);
  spng_ihdr header{};
  if (status == SPNG_OK) status = spng_get_ihdr(context, &header);
  if (status != SPNG_OK) return fail(decodeError(status));
  decoder.width_ = header.width;
  decoder.height_ = header.height;
  return decoder;
}

PngDecoder::~PngDecoder() {
  if (context_ != nullptr) spng_ctx_free(context_);
}

Result<DecodedImage> PngDecoder::decode(Allocator& allocator) noexcept {
  const std::uint64_t size = decodedSize();
  ByteBuffer pixels(allocator);
  // Makes room for the whole image up front, since libspng writes straight into the spare space.
  // The bytes count as content only after commit, so a failed decode never passes on partial
  // pixels.
  TRY(pixels.reserve(size, size));
  const int status = spng_decode_image(context_, pixels.spare().data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  if (status != SPNG_OK) return fail(decodeError(status));
  pixels.commit(size);
  return DecodedImage{std::move(pixels), width_, height_};
}

Result<DecodedImage> decodePng(Allocator& allocator, std::span<const std::uint8_t> png,
                               std::uint64_t max_bytes) noexcept {
  PngDecoder decoder = TRY(PngDecoder::open(png));
  if (decoder.decodedSize() > max_bytes) {
    log(Level::warning, png_scope, "image size {} is larger than the maximum allowed ({})", decoder.decodedSize(),
        max_bytes);
    return fail(Error::Overflow);
  }
  return decoder.decode(allocator);
}

}  // namespace nimbrel::terminal::kitty::graphics
