// Loading the background image into the renderer's slot, and keeping its
// record in step with the configuration.

#include <limits>
#include <utility>

#include "platform/log/Log.h"
#include "renderer/ImageFile.h"
#include "renderer/ImageFileType.h"
#include "renderer/ImageLimits.h"
#include "renderer/Jpeg.h"
#include "renderer/generic/Renderer.h"
#include "terminal/kitty/Png.h"

namespace nimbrel::renderer::generic {
namespace {

using terminal::kitty::graphics::DecodedImage;

constexpr Scope background_scope = "generic_renderer";

// Checks the size given in the header before any pixel is decoded, so an image too large for a
// texture costs no decoding work or pixel memory. The second pass starts again from the same bytes
// and is bounded by max_image_bytes.
Result<DecodedImage> decodeBackgroundPng(Allocator& allocator, std::span<const std::uint8_t> bytes,
                                         std::uint32_t max_texture_size) noexcept {
  {
    // Scoped so that the header's decoder is gone before the full decode begins.
    const terminal::kitty::graphics::PngDecoder header = TRY(terminal::kitty::graphics::PngDecoder::open(bytes));
    TRY(checkTextureDimensions("wuffs_png", header.width(), header.height(), max_texture_size));
  }
  return terminal::kitty::graphics::decodePng(allocator, bytes, max_image_bytes);
}

}  // namespace

// Unreadable files and unsupported types count as success and leave the current image in place;
// only a failed decode or replacement returns an error.
Result<void> Renderer::loadBackgroundImage() noexcept {
  if (!config_.background_image) {
    background_image_.markForUnload();
    return {};
  }
  const std::string& path = *config_.background_image;
  const std::optional<terminal::kitty::graphics::ByteBuffer> data = readBackgroundImageFile(path, allocator_);
  if (!data) return {};
  // Without a context there is no texture limit to ask for, so only the byte limit holds.
  const std::uint32_t max_texture_size = presenter_.setup_.context != nullptr
                                             ? presenter_.setup_.context->maxTextureSize()
                                             : std::numeric_limits<std::uint32_t>::max();
  const ImageFileType type = detectImageFileType(data->bytes(), path);
  switch (type) {
    case ImageFileType::png:
      // The inner TRY returns before replace is called, so a failed decode leaves the slot as it
      // was.
      TRY(background_image_.replace(allocator_, TRY(decodeBackgroundPng(allocator_, data->bytes(), max_texture_size))));
      return {};
    case ImageFileType::jpeg:
      TRY(background_image_.replace(allocator_, TRY(decodeJpeg(allocator_, data->bytes(), max_image_bytes, max_texture_size))));
      return {};
    case ImageFileType::gif:
    case ImageFileType::bmp:
    case ImageFileType::qoi:
    case ImageFileType::webp:
      log(Level::warning, background_scope, "Unsupported file type {} for background image file\"{}\"!",
          imageFileTypeName(type), path);
      return {};
    case ImageFileType::unknown:
      break;
  }
  log(Level::warning, background_scope, "Cannot determine file type for background image file\"{}\"!", path);
  return {};
}

void Renderer::writeBackgroundImageRecord() noexcept {
  bg_image_record_ = BackgroundImageRecord::from(config_.background_image_settings);
  ++bg_image_record_writes_;
}

Result<void> Renderer::replaceConfig(const DerivedConfig& next) noexcept {
  // Both comparisons need the old configuration, so they come before the assignment.
  const bool settings_changed = next.background_image_settings != config_.background_image_settings;
  // Every configuration owns its copy of the path, so a configuration that
  // names an image always names a new one: the file is read again.
  const bool image_changed = config_.background_image || next.background_image;
  // Assigned before loading, because loadBackgroundImage reads the path from config_.
  config_ = next;
  // Also true when only the old configuration named an image, which is how removing the setting
  // reaches the unload branch.
  if (image_changed) TRY(loadBackgroundImage());
  if (settings_changed) writeBackgroundImageRecord();
  return {};
}

}  // namespace nimbrel::renderer::generic
