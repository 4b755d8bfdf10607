#pragma once

// Writes a flowing or rectangular range of rows of one page as plain text, VT
// or HTML, optionally mapping every output byte back to its cell. Blank rows
// and blank cells at the end of a call are not written but returned, so that
// the next call of the same range writes them only when content follows.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/Error.h"
#include "base/Writer.h"
#include "terminal/Page.h"
#include "terminal/formatter/MapList.h"
#include "terminal/formatter/Options.h"

namespace nimbrel::terminal::formatter {

// A cell of the page an output byte came from.
struct PagePoint {
  std::uint16_t x = 0;
  std::uint32_t y = 0;

  constexpr bool operator==(const PagePoint&) const = default;
};
static_assert(sizeof(PagePoint) == 8);

using PointMap = MapList<PagePoint>;

struct PageFormatter {
  // What a call owes the next one of the same range.
  struct TrailingState {
    std::size_t blank_rows = 0;  // line ends
    std::size_t blank_cells = 0;  // spaces

    constexpr bool operator==(const TrailingState&) const = default;
  };

  // Writes the range. WriteFailed when the writer fails or the point map
  // cannot grow; what was written stays written.
  [[nodiscard]] Result<TrailingState> format(input::Writer& writer) const noexcept;

  const Page* page = nullptr;  // only read
  Options opts;
  PointMap* point_map = nullptr;  // one entry appended per output byte
  std::optional<TrailingState> trailing;
  std::uint16_t start_x = 0;
  std::uint16_t start_y = 0;
  std::optional<std::uint16_t> end_x;  // inclusive; absent: the last column
  std::optional<std::uint16_t> end_y;  // inclusive; absent: the last row
  // The column bounds apply to every row, not only to the first and last.
  bool rectangle = false;
};

}  // namespace nimbrel::terminal::formatter
