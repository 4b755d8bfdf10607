#pragma once

// What the post-process passes of the custom shaders draw with, per frame:
// their uniform block, two textures each pass reads from and writes into in
// turn, and the sampler iChannel0 reads through.

#include <cstdint>

#include "base/Error.h"
#include "renderer/Buffer.h"
#include "renderer/RenderPass.h"
#include "renderer/Target.h"

namespace nimbrel::renderer::OpenGL {

struct CustomShaderState {
  // One shadertoy::Globals.
  Buffer uniforms;
  Target front;
  Target back;
  Sampler sampler;
};

// Textures of 1 × 1 pixels in the targets' format; a sampler filtering
// linearly and clamping to the edge. MetalFailed.
[[nodiscard]] Result<CustomShaderState> initCustomShaderState(platform::gpu::Gl& gl, PixelFormat format) noexcept;

// New front and back textures of the given size; on failure the state keeps
// the old ones.
[[nodiscard]] Result<void> resizeCustomShaderTextures(platform::gpu::Gl& gl, CustomShaderState& state,
                                                      PixelFormat format, std::uint32_t width,
                                                      std::uint32_t height) noexcept;

}  // namespace nimbrel::renderer::OpenGL
