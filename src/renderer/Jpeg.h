#pragma once

// JPEG decoding into 8-bit RGBA (alpha 255), with libjpeg-turbo: the
// counterpart of the PNG decoder for background images. Messages go to the
// log scope "wuffs_jpeg".

#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "terminal/kitty/Png.h"

namespace nimbrel::renderer {

using terminal::kitty::graphics::DecodedImage;

// Decodes `jpeg` whole; the pixels are one block of width × height × 4 bytes
// from `allocator`. Before any pixel memory exists an image wider or taller
// than `max_texture_size` is refused (checkTextureDimensions), and one whose
// pixels would take more than `max_bytes` is logged "image size N is larger
// than the maximum allowed (M)" and gives Overflow. Damaged or cut-short data
// (any complaint of the decoder, warnings included) is logged "decode err="
// with the decoder's message and gives WuffsError; OutOfMemory.
[[nodiscard]] Result<DecodedImage> decodeJpeg(Allocator& allocator, std::span<const std::uint8_t> jpeg,
                                              std::uint64_t max_bytes, std::uint32_t max_texture_size) noexcept;

}  // namespace nimbrel::renderer
