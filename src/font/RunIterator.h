#pragma once

// Splits one snapshot row into the runs the shaper gets: cells drawn with
// one face and one text style, the cursor's cell alone, the selection's
// edges as run edges, and no "fi", "fl" or "st" joined into a ligature
// (they read as one letter in a terminal's grid), while "ff" may join.
// Each run's code points go to the shaper as the run is walked, and the run
// carries their hash, so that a cache can skip shaping text seen before.

#include <cstdint>
#include <optional>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/Shaper.h"
#include "font/SharedGrid.h"
#include "font/shape/TextRun.h"
#include "terminal/RenderSnapshot.h"

namespace nimbrel::font {

class RunIterator {
 public:
  using Row = terminal::RenderSnapshot::SnapshotRow;

  RunIterator(Allocator& allocator, SharedGrid& grid, Shaper& shaper, const Row& row,
              std::optional<std::uint16_t> cursor_x) noexcept;

  // The next run, its code points handed to the shaper; nothing at the
  // row's end. The errors of the grid's face lookups and of the shaper.
  [[nodiscard]] Result<std::optional<shape::TextRun>> next() noexcept;

 private:
  bool breaksBefore(std::size_t x, std::size_t start) const noexcept;
  [[nodiscard]] Result<std::optional<CollectionIndex>> fontFor(std::size_t x) noexcept;
  [[nodiscard]] Result<void> addCell(Wyhash& hasher, std::size_t x, std::uint32_t offset) noexcept;

  Allocator* allocator_;
  SharedGrid* grid_;
  Shaper* shaper_;
  const Row* row_;
  std::optional<std::uint16_t> cursor_x_;
  std::size_t x_ = 0;
  std::size_t end_;  // one past the last cell with text
};

}  // namespace nimbrel::font
