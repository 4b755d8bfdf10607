#pragma once

// A point of the terminal's drawing surface in one of three spaces: pixels
// of the whole surface, pixels from the top-left of the cell grid, or a cell
// of the grid. The surface turns mouse positions into cells with it.

#include <cstdint>
#include <variant>

#include "base/GridSize.h"

namespace nimbrel::terminal {

struct Coordinate {
  enum class Tag : std::uint8_t { surface, terminal, grid };

  struct Surface {
    double x = 0;
    double y = 0;
    constexpr bool operator==(const Surface&) const = default;
  };
  struct Terminal {
    double x = 0;
    double y = 0;
    constexpr bool operator==(const Terminal&) const = default;
  };
  struct Grid {
    std::uint16_t x = 0;  // column
    std::uint16_t y = 0;  // row
    constexpr bool operator==(const Grid&) const = default;
  };

  // The surface and its cells, in pixels.
  using Size = RendererSize;

  Tag tag() const noexcept { return Tag(value.index()); }

  // The same point in the `target` space. A cell is the one the point lies
  // in, clamped to the grid; a grid of cells 0 pixels wide or high has only
  // the cell (0, 0).
  [[nodiscard]] Coordinate convert(Tag target, const Size& size) const noexcept;

  constexpr bool operator==(const Coordinate&) const = default;

  std::variant<Surface, Terminal, Grid> value;
};

}  // namespace nimbrel::terminal
