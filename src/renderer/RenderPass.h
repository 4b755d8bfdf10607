#pragma once

// Render passes and the draw steps recorded into them. OpenGL keeps no
// encoder: a pass binds its target's framebuffer, and each step binds what
// it reads and draws.

#include <array>
#include <cstdint>
#include <span>

#include "platform/gpu/GlHandle.h"
#include "renderer/Buffer.h"
#include "renderer/Pipeline.h"
#include "renderer/Target.h"
#include "renderer/Texture.h"

namespace nimbrel::renderer::OpenGL {

struct Attachment {
  const Target* target = nullptr;
  // Cleared to `clear_color` (linear, premultiplied) when set; otherwise the
  // target keeps what it holds.
  bool clear = false;
  std::array<double, 4> clear_color{};
};

// Begins drawing into the attachment's target. An sRGB target converts what
// is drawn into it, as Metal always does.
void beginRenderPass(platform::gpu::Gl& gl, const Attachment& attachment) noexcept;

enum class Primitive : std::uint8_t { triangle, triangle_strip };

using Sampler = platform::gpu::SamplerName;

// One draw call. Absent (null) entries keep their binding free.
struct Step {
  const Pipeline* pipeline = nullptr;
  // Uniform buffer binding 1.
  const Buffer* uniforms = nullptr;
  // The first is the per-instance records when the pipeline reads some, and
  // shader storage binding 0 otherwise; buffer i ≥ 1 is shader storage
  // binding i + 1.
  std::span<const Buffer* const> buffers{};
  // Texture unit i.
  std::span<const Texture* const> textures{};
  // For texture unit i.
  std::span<const Sampler* const> samplers{};
  Primitive primitive = Primitive::triangle;
  std::uint32_t vertex_count = 0;
  std::uint32_t instance_count = 0;
};

// Draws the step in the current pass; a step of no instances makes no call.
void drawStep(platform::gpu::Gl& gl, const Step& step) noexcept;

}  // namespace nimbrel::renderer::OpenGL
