#pragma once

// The cell backgrounds as the cell-background pipeline draws them: one
// rectangle per run of cells of one colour in a row, and none for cells that
// show the window background, which the pass would leave as they are.

#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "renderer/CellBg.h"

namespace nimbrel::renderer {

// Read by the cell-background vertex function, one per instance.
struct CellBgRun {
  // The run's first column and the column after its last.
  std::uint16_t first = 0;
  std::uint16_t end = 0;
  std::uint32_t row = 0;
  // r in the low byte, then g, b and a, as unpackUnorm4x8 reads it.
  std::uint32_t color = 0;

  friend constexpr bool operator==(const CellBgRun&, const CellBgRun&) = default;
};

static_assert(sizeof(CellBgRun) == 12);

// Replaces `runs` with the runs of `backgrounds` (columns × rows, row-major).
// OutOfMemory, with `runs` empty.
[[nodiscard]] Result<void> collectBgRuns(Allocator& allocator, std::span<const CellBg> backgrounds,
                                         std::uint16_t columns, GrowableArray<CellBgRun>& runs) noexcept;

}  // namespace nimbrel::renderer
