#pragma once

// The renderer's whole shader set: the five built-in pipelines and one
// post-process pipeline per loaded custom shader, in configuration order.
// It is built as a whole and replaced as a whole.

#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "config/Enumerations.h"
#include "config/Path.h"
#include "renderer/BuiltinShaders.h"
#include "renderer/OwnedArray.h"
#include "renderer/Pipeline.h"

namespace nimbrel::renderer::OpenGL {

struct Shaders {
  // Custom shaders that fail to load or build are logged and left out, all
  // of them: then no custom shader runs and the built-in pipelines still
  // draw. A built-in pipeline that fails fails the call (MetalFailed).
  [[nodiscard]] static Result<Shaders> init(platform::gpu::Gl& gl, const ShaderVariant& variant,
                                            std::span<const config::Path> custom_shaders,
                                            Allocator& allocator) noexcept;

  bool hasCustomShaders() const noexcept { return !post_pipelines.empty(); }

  Pipeline bg_color;
  Pipeline cell_bg;
  Pipeline cell_text;
  // cell_text for frames without colour glyphs: the same pixels, without
  // the colour atlas's path.
  Pipeline cell_text_grayscale;
  Pipeline image;
  Pipeline bg_image;
  OwnedArray<Pipeline> post_pipelines;
};

}  // namespace nimbrel::renderer::OpenGL
