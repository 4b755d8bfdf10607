#pragma once

// The colours and cursor style the custom shaders read, written into their
// uniform block from the snapshot once it changed.

#include <optional>

#include "config/Color.h"
#include "renderer/ShadertoyGlobals.h"
#include "terminal/RenderSnapshot.h"

namespace nimbrel::renderer {

struct CustomShaderColorSettings {
  // Written only when set to a colour.
  std::optional<config::TerminalColor> cursor_text;
  std::optional<config::TerminalColor> selection_foreground;
  std::optional<config::TerminalColor> selection_background;
};

// The palette, the default colours, the program's cursor colour when it set
// one and the configured colours, as fractions of 255 with alpha 1; the
// current cursor style becomes the previous one.
void writeCustomShaderColors(shadertoy::Globals& globals, const terminal::RenderSnapshot& snapshot,
                             const CustomShaderColorSettings& settings) noexcept;

}  // namespace nimbrel::renderer
