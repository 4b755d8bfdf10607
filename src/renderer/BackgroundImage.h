#pragma once

// The background image as the renderer keeps it: the record the
// background-image pipeline reads, and the slot that holds the decoded
// pixels until the draw step turns them into a texture.

#include <cstdint>
#include <optional>

#include "base/Error.h"
#include "config/Enumerations.h"
#include "platform/gpu/Gl.h"
#include "renderer/ImageState.h"
#include "renderer/RenderPass.h"
#include "renderer/Texture.h"
#include "terminal/kitty/Png.h"

namespace nimbrel::renderer {

// The settings the record is written from.
struct BackgroundImageSettings {
  float opacity = 1.0f;
  config::BackgroundImagePosition position = config::BackgroundImagePosition::center;
  config::BackgroundImageFit fit = config::BackgroundImageFit::contain;
  bool repeat = false;

  // The opacity compares as a number.
  friend bool operator==(const BackgroundImageSettings&, const BackgroundImageSettings&) = default;
};

// The 8-byte vertex record of the background-image pipeline. info: bits 0-3
// the position code (top-left 0 ... bottom-right 8, row by row; "center" is
// center-center), bits 4-5 the fit code (contain, cover, stretch, none),
// bit 6 repeat.
struct BackgroundImageRecord {
  float opacity = 1.0f;
  std::uint8_t info = 0;
  std::uint8_t unused[3]{};

  static BackgroundImageRecord from(const BackgroundImageSettings& settings) noexcept;
};
static_assert(sizeof(BackgroundImageRecord) == 8);

// The renderer's background image slot: one image of the renderer's image
// table kind, with the same states. Loading puts decoded pixels in it; the
// draw step's upload turns them into the texture, drawn until an upload
// replaces it; an unload empties the slot at the next upload. While new
// pixels wait the old texture is not drawn.
class BackgroundImage {
 public:
  using Pixels = terminal::kitty::graphics::DecodedImage;

  bool empty() const noexcept { return !image_; }
  // New pixels to show from the next upload on; cancels an unload.
  // OutOfMemory keeps the slot as it was.
  [[nodiscard]] Result<void> replace(Allocator& allocator, const Pixels& pixels) noexcept;
  // Empties the slot at the next upload; the texture is drawn until then.
  void markForUnload() noexcept;
  bool unloading() const noexcept { return image_ && image_->markedForUnload(); }
  // The upload pass: an unload releases the image; waiting pixels become
  // the texture. MetalFailed when the texture cannot be made; the slot is
  // then emptied, so that a failing image is not retried at every frame.
  [[nodiscard]] Result<void> upload(platform::gpu::Gl& gl, Allocator& allocator) noexcept;
  // What to draw with: the texture and its sampler, when the image is ready.
  const OpenGL::Texture* readyTexture() const noexcept { return image_ ? image_->drawable() : nullptr; }
  const OpenGL::Sampler& sampler() const noexcept { return sampler_; }
  // Textures made so far; a test seam for "uploaded once".
  std::uint64_t uploads() const noexcept { return uploads_; }

 private:
  std::optional<Image> image_;
  OpenGL::Sampler sampler_;
  std::uint64_t uploads_ = 0;
};

}  // namespace nimbrel::renderer
