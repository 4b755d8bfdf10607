#pragma once

// What a run of placeholder cells shows of its virtual placement: the image
// is fitted into the placement's grid of cells, centred with its aspect
// ratio kept, and the run takes its row's slice of the columns it covers.

#include <cstdint>
#include <optional>

#include "base/Error.h"
#include "renderer/ImageState.h"
#include "renderer/PlaceholderRuns.h"
#include "terminal/kitty/Image.h"
#include "terminal/kitty/Placement.h"

namespace nimbrel::renderer {

// The record of `run` on viewport row `y`, or nothing when its slice shows
// no pixels. PlacementGridOutOfBounds for a grid of more than 65535 rows
// or columns. The cell size is not 0.
[[nodiscard]] Result<std::optional<ImagePlacement>> virtualPlacementRecord(
    const PlaceholderRun& run, std::uint16_t y, const terminal::kitty::graphics::Image& image,
    const terminal::kitty::graphics::Placement& placement, std::uint32_t cell_width,
    std::uint32_t cell_height) noexcept;

}  // namespace nimbrel::renderer
