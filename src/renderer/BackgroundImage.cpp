/*
 * Packs the background image settings into the byte the shader decodes, and moves the image
 * through its states. New pixels wait in the slot until upload, which runs with the GL context,
 * makes the sampler and texture, or empties the slot after an unload. Replacing and unloading only
 * mark the image, so neither needs the context.
 */
#include "renderer/BackgroundImage.h"

#include <utility>

#include "renderer/GlError.h"

namespace nimbrel::renderer {
namespace {

using config::BackgroundImageFit;
using config::BackgroundImagePosition;
using platform::gpu::Gl;

// The code is row times 3 plus column, and the shader takes it apart the same way: 7 gives column
// 7 % 3 = 1 and row 7 / 3 = 2, the bottom center.
std::uint8_t positionCode(BackgroundImagePosition position) {
  switch (position) {
    case BackgroundImagePosition::top_left:
      return 0;
    case BackgroundImagePosition::top_center:
      return 1;
    case BackgroundImagePosition::top_right:
      return 2;
    case BackgroundImagePosition::center_left:
      return 3;
    case BackgroundImagePosition::center_center:
    case BackgroundImagePosition::center:
      return 4;
    case BackgroundImagePosition::center_right:
      return 5;
    case BackgroundImagePosition::bottom_left:
      return 6;
    case BackgroundImagePosition::bottom_center:
      return 7;
    case BackgroundImagePosition::bottom_right:
      return 8;
  }
  return 4;
}

// Each code must fit in two bits, because it is shifted by 4 below the repeat bit and the shader
// masks it with 3.
std::uint8_t fitCode(BackgroundImageFit fit) {
  switch (fit) {
    case BackgroundImageFit::contain:
      return 0;
    case BackgroundImageFit::cover:
      return 1;
    case BackgroundImageFit::stretch:
      return 2;
    case BackgroundImageFit::none:
      return 3;
  }
  return 0;
}

// Smooth scaling, and no wrapping at the edges: tiling is the shader's.
Result<OpenGL::Sampler> makeSampler(Gl& gl) noexcept {
  OpenGL::Sampler sampler = platform::gpu::generate<OpenGL::Sampler>(gl, &Gl::genSamplers);
  gl.samplerParameteri(sampler.name(), GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.samplerParameteri(sampler.name(), GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.samplerParameteri(sampler.name(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.samplerParameteri(sampler.name(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  TRY(OpenGL::checkError(gl));
  return sampler;
}

}  // namespace

BackgroundImageRecord BackgroundImageRecord::from(const BackgroundImageSettings& settings) noexcept {
  // Right center, cover and repeat give 5 | 1 << 4 | 1 << 6 = 0x55.
  const auto info = static_cast<std::uint8_t>(positionCode(settings.position) | fitCode(settings.fit) << 4 |
                                              (settings.repeat ? 1 : 0) << 6);
  return {.opacity = settings.opacity, .info = info};
}

Result<void> BackgroundImage::replace(Allocator& allocator, const Pixels& pixels) noexcept {
  // The pixels are copied before the slot is touched, so a failed allocation leaves the old image
  // in place.
  PendingPixels pending{.pixels = TRY(PixelBuffer::copy(allocator, std::as_bytes(pixels.pixels.bytes()))),
                        .width = pixels.width,
                        .height = pixels.height,
                        .format = PixelFormat::rgba};
  if (image_ && !image_->markedForUnload()) {
    image_->markForReplace(std::move(pending));
  } else {
    // An image marked for unload is freed at the next upload; the new one
    // takes its place.
    image_.emplace(std::move(pending));
  }
  return {};
}

void BackgroundImage::markForUnload() noexcept {
  if (image_) image_->markForUnload();
}

Result<void> BackgroundImage::upload(Gl& gl, Allocator& allocator) noexcept {
  if (!image_) return {};
  // An unload is handled before the ready test, and drops the sampler along with the image.
  if (image_->markedForUnload()) {
    image_.reset();
    sampler_ = {};
    return {};
  }
  // A ready image has no waiting pixels, so calling this at each frame uploads nothing twice.
  if (image_->state() == Image::State::ready) return {};
  // Both steps run in one lambda so that a failure of either reaches the same cleanup below.
  const Result<void> uploaded = [&]() -> Result<void> {
    // The sampler is made at the first upload and kept when a later image replaces this one.
    if (!sampler_) sampler_ = TRY(makeSampler(gl));
    return image_->upload(gl, allocator);
  }();
  if (!uploaded) {
    image_.reset();
    sampler_ = {};
    return uploaded;
  }
  ++uploads_;
  return {};
}

}  // namespace nimbrel::renderer
