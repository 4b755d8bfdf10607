#pragma once

// A drawing target: a texture with the framebuffer that draws into it. Row 0
// of its memory is the top of the picture. Dropping a target deletes both.

#include <cstdint>
#include <span>

#include "base/Error.h"
#include "platform/gpu/GlHandle.h"
#include "renderer/Texture.h"

namespace nimbrel::renderer::OpenGL {

struct Target {
  Texture texture;
  platform::gpu::FramebufferName framebuffer;

  std::uint32_t width() const noexcept { return texture.width; }
  std::uint32_t height() const noexcept { return texture.height; }
};

// `format` is targetPixelFormat's choice. MetalFailed when OpenGL cannot make
// the texture or the framebuffer is incomplete.
[[nodiscard]] Result<Target> initTarget(platform::gpu::Gl& gl, PixelFormat format, std::uint32_t width,
                                        std::uint32_t height) noexcept;

// The target's pixels as 8-bit RGBA, top row first, into `rgba` (width ×
// height × 4 bytes): the bytes as stored, sRGB-encoded in an sRGB target.
[[nodiscard]] Result<void> readPixels(platform::gpu::Gl& gl, const Target& target,
                                      std::span<std::uint8_t> rgba) noexcept;

// The same for a texture of a context that shares its objects with the
// calling thread's: framebuffers are never shared, so the read makes its own.
[[nodiscard]] Result<void> readPixels(platform::gpu::Gl& gl, const Texture& texture,
                                      std::span<std::uint8_t> rgba) noexcept;

}  // namespace nimbrel::renderer::OpenGL
