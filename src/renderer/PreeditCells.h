#pragma once

// The input method's pre-edit text, drawn at the cursor over the row's own
// cells and underlined. Text wider than the room right of the cursor is
// moved left, by at most the width of its first code point drawn, so that
// it ends on the last column; the code points before those that fit the
// room are left out. It never starts left of column 0: a cursor too near
// the left edge for the move leaves the end cut at the right edge.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/Allocator.h"
#include "font/SharedGrid.h"
#include "renderer/CellContents.h"
#include "terminal/Cell.h"

namespace nimbrel::renderer {

struct PreeditCodepoint {
  char32_t codepoint = 0;
  bool wide = false;  // takes two cells
};

struct Preedit {
  std::span<const PreeditCodepoint> codepoints;
};

// Where a pre-edit goes: columns `first_column` to `last_column` (both
// included, inside the grid) of `row`, showing the code points from
// `first_codepoint` on.
struct PreeditLayout {
  std::uint16_t row = 0;
  std::uint16_t first_column = 0;
  std::uint16_t last_column = 0;
  std::size_t first_codepoint = 0;
  constexpr bool operator==(const PreeditLayout&) const = default;
};

// Nothing for an empty pre-edit or a cursor outside a grid `cols` wide.
std::optional<PreeditLayout> layoutPreedit(const Preedit& preedit, std::uint16_t cursor_x, std::uint16_t cursor_y,
                                           std::uint16_t cols) noexcept;

// Appends the laid out code points to the row's list in `foreground`, each
// with a single underline under every cell it covers inside the grid.
// Failures are logged and leave out that code point or record.
void addPreedit(font::SharedGrid& grid, Allocator& allocator, CellContents& contents, const Preedit& preedit,
                const PreeditLayout& layout, terminal::Rgb foreground) noexcept;

}  // namespace nimbrel::renderer
