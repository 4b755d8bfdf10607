#pragma once

// The renderer's own shader functions, GLSL 430 compiled when the shader set
// is built: full_screen_vertex, bg_color_fragment, cell_bg_vertex (reading
// CellBgRun records) and cell_bg_fragment,
// cell_text_vertex and cell_text_fragment, image_vertex and image_fragment,
// bg_image_vertex and bg_image_fragment.
//
// They read the Uniforms block at binding 1. Colours arrive as sRGB bytes and
// leave premultiplied: linear when use_linear_blending is set (the target is
// then sRGB and encodes them), sRGB-encoded otherwise. With use_display_p3
// the bytes are Display P3 and are converted to sRGB. The three colour flags
// come from the defines DISPLAY_P3, LINEAR_BLENDING and LINEAR_CORRECTION (0
// or 1), MIN_CONTRAST 0 leaves the contrast test out of cell_text_vertex, and
// GRAYSCALE_ONLY 1 gives a cell_text_fragment that draws no glyph of the
// colour atlas.

#include <string>

#include "config/Enumerations.h"
#include "renderer/Pipeline.h"

namespace nimbrel::renderer {

OpenGL::ShaderLibrary builtinShaders() noexcept;
// What the built-in functions are compiled for: the settings whose paths a
// frame cannot take are left out of them.
struct ShaderVariant {
  config::AlphaBlending blending = config::AlphaBlending::native;
  bool display_p3 = false;
  // A minimum contrast above 1 is enforced.
  bool min_contrast = false;
};

// The defines every built-in function is compiled with.
std::string builtinDefines(const ShaderVariant& variant, bool grayscale_only);

}  // namespace nimbrel::renderer
