#pragma once

// The pixel formats the renderer's textures use, numbered as Metal numbers
// them, and how each is stored and uploaded in OpenGL.

#include <cstdint>

#include "config/Enumerations.h"
#include "platform/gpu/Gl.h"

namespace nimbrel::renderer::OpenGL {

enum class PixelFormat : std::uint32_t {
  // The grayscale glyph atlas.
  r8_unorm = 10,
  // Images.
  rgba8_unorm_srgb = 71,
  // Targets with native alpha blending.
  bgra8_unorm = 80,
  // Targets with linear blending, and the colour glyph atlas.
  bgra8_unorm_srgb = 81,
};

// The bytes of one pixel of Metal pixel format `format`. Format 0 and formats
// of no known size (compressed, depth, unknown) stop the process.
std::uint32_t bytesPerPixel(std::uint32_t format) noexcept;
inline std::uint32_t bytesPerPixel(PixelFormat format) noexcept {
  return bytesPerPixel(static_cast<std::uint32_t>(format));
}

struct GlPixelFormat {
  GLenum internal_format;
  // What pixel data handed to the texture holds.
  GLenum upload_format;
  GLenum upload_type;
  // Whether the texture stores sRGB-encoded colour, so that drawing into it
  // needs GL_FRAMEBUFFER_SRGB to convert as Metal always does.
  bool srgb;
};

GlPixelFormat glPixelFormat(PixelFormat format) noexcept;

// What a drawing target is made of: plain BGRA when alpha blending is
// native, its sRGB variant when blending is linear.
PixelFormat targetPixelFormat(config::AlphaBlending blending) noexcept;

}  // namespace nimbrel::renderer::OpenGL
