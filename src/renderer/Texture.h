#pragma once

// Textures: made with their pixel format and, when given, their first
// pixels; and the glyph atlases' textures, kept in step with the atlases.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/Error.h"
#include "platform/gpu/GlHandle.h"
#include "renderer/PixelFormat.h"

namespace nimbrel::renderer::OpenGL {

struct Texture {
  platform::gpu::TextureName texture;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t bytes_per_pixel = 0;
  PixelFormat format = PixelFormat::bgra8_unorm;
};

// A texture of one mipmap level. `pixels`, when not empty, are its rows from
// row 0, each width × bytes per pixel long, in the format's upload layout.
// MetalFailed when OpenGL cannot make it, or when `pixels` is shorter than
// the texture (it would be read past its end).
[[nodiscard]] Result<Texture> initTexture(platform::gpu::Gl& gl, PixelFormat format, std::uint32_t width,
                                          std::uint32_t height, std::span<const std::byte> pixels = {}) noexcept;

// Replaces every pixel of `texture` with `pixels` (rows from row 0).
[[nodiscard]] Result<void> replaceTexture(platform::gpu::Gl& gl, const Texture& texture,
                                          std::span<const std::byte> pixels) noexcept;

// The pixel storage of the font system's atlases.
enum class AtlasFormat : std::uint8_t { grayscale, bgr, bgra };

// A glyph atlas as the font system keeps it: square, `size` pixels wide.
struct AtlasPixels {
  std::span<const std::byte> data;
  std::uint32_t size = 0;
  AtlasFormat format = AtlasFormat::grayscale;
};

// Columns [x, x + width) and rows [y, y + height) of an atlas.
struct AtlasArea {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Brings `texture` up to date with `atlas`, whose pixels outside `changed`
// the texture holds already: a texture narrower than the atlas is replaced by
// one of the atlas's size and all of the atlas uploaded, else only `changed`
// (all of the atlas when none). A texture wider than the atlas keeps its
// pixels beyond it. A BGR atlas has no texture format and stops the process.
[[nodiscard]] Result<void> syncAtlasTexture(platform::gpu::Gl& gl, const AtlasPixels& atlas, Texture& texture,
                                            std::optional<AtlasArea> changed = std::nullopt) noexcept;

}  // namespace nimbrel::renderer::OpenGL
