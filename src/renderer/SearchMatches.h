#pragma once

// Search results as the renderer keeps them between frames: each match a
// range of text over page chunks, as the search thread found it.

#include <cstdint>
#include <vector>

#include "terminal/RenderSnapshot.h"

namespace nimbrel::renderer {

struct SearchMatch {
  std::vector<terminal::RenderSnapshot::HighlightChunk> chunks;
  std::uint16_t start_column = 0;  // on the first chunk's first row
  std::uint16_t end_column = 0;    // on the last chunk's last row
};

using SearchMatches = std::vector<SearchMatch>;

}  // namespace nimbrel::renderer
