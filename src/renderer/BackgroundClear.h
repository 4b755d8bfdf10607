#pragma once

// The window background drawn by clearing the target to it, in place of a
// full-screen pass: where the target stores the shader's colour as written,
// clearing to the same premultiplied value gives the same bytes.

#include <array>
#include <optional>

#include "renderer/Uniforms.h"

namespace nimbrel::renderer {

// The clear colour that gives the pixels the background pass would draw;
// none when the pass converts its colour (Display P3, linear blending),
// whose rounding a clear need not share.
std::optional<std::array<double, 4>> backgroundClearColor(const Uniforms& uniforms) noexcept;

}  // namespace nimbrel::renderer
