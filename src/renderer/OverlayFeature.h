#pragma once

// What the inspector asks the renderer to mark over the grid.

#include <cstdint>

namespace nimbrel::renderer {

enum class OverlayFeature : std::uint8_t {
  hyperlinks,        // a border around each run of hyperlink cells
  semantic_prompts,  // a bar beside each prompt and a tint over input and prompts
};

}  // namespace nimbrel::renderer
