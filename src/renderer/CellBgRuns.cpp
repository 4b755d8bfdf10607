/*
 * Merges equal neighbouring cells of each row into runs, packing each run's colour for the shader
 * and leaving out transparent cells.
 */
#include "renderer/CellBgRuns.h"

namespace nimbrel::renderer {
namespace {

std::uint32_t packed(CellBg bg) {
  return std::uint32_t(bg.r) | std::uint32_t(bg.g) << 8 | std::uint32_t(bg.b) << 16 | std::uint32_t(bg.a) << 24;
}

}  // namespace

Result<void> collectBgRuns(Allocator& allocator, std::span<const CellBg> backgrounds, std::uint16_t columns,
                           GrowableArray<CellBgRun>& runs) noexcept {
  runs.clear();
  if (columns == 0) return {};
  const std::size_t rows = backgrounds.size() / columns;
  for (std::size_t y = 0; y < rows; ++y) {
    const std::span<const CellBg> row = backgrounds.subspan(y * columns, columns);
    // The scan jumps from run to run. Cells A A B give [0, 2) and [2, 3); a transparent run is
    // stepped over without being stored.
    for (std::size_t x = 0; x < row.size();) {
      std::size_t end = x + 1;
      while (end < row.size() && row[end] == row[x]) ++end;
      if (row[x].a != 0) {
        const Result<void> added = runs.append(
            allocator, {std::uint16_t(x), std::uint16_t(end), std::uint32_t(y), packed(row[x])});
        if (!added) {
          // Runs already collected are dropped, so a failed call never leaves a partial list.
          runs.clear();
          return added;
        }
      }
      x = end;
    }
  }
  return {};
}

}  // namespace nimbrel::renderer
