/*
 * Lets an image pass when neither side exceeds the largest texture side, a side of exactly that
 * size included, and otherwise logs a warning and returns an error.
 */
#include "renderer/ImageLimits.h"

namespace nimbrel::renderer {

Result<void> checkTextureDimensions(Scope scope, std::uint32_t width, std::uint32_t height,
                                    std::uint32_t max_texture_size) noexcept {
  if (width <= max_texture_size && height <= max_texture_size) return {};
  log(Level::warning, scope, "decode err=image of {}x{} pixels is larger than the maximum texture size {}", width,
      height, max_texture_size);
  return fail(Error::WuffsError);
}

}  // namespace nimbrel::renderer
