#pragma once

// The size in points that shows a pane's grid at a given number of cells,
// measured from a size the core reported for the pane: the pixels around
// its cells (its padding, and the part of a cell left over) stay as they
// were, so the grid comes out at exactly that many cells. Nothing before the
// core has counted at least one cell each way.

#include <cstdint>
#include <optional>

#include "base/Geometry.h"
#include "bridge/SurfaceGeometry.h"

namespace vorlix {

struct GridCells {
  std::uint16_t columns = 0;
  std::uint16_t rows = 0;
};

// The terminal size every program expects when told nothing else.
inline constexpr GridCells standardGridCells{80, 24};

std::optional<Size> gridContentSize(const SurfaceSize& reported, double contentScale, GridCells cells);

}  // namespace vorlix
