#pragma once

// Kitty placeholder cells (U+10EEEE) of one row, grouped into runs that each
// show one horizontal slice of one virtual placement. A cell names its image
// by its foreground colour, its placement by its underline colour, and its
// place in the image by combining marks: row, column, and the image id's
// high byte, each a position in the table of placeholder diacritics.

#include <cstdint>
#include <optional>
#include <span>

#include "base/Error.h"
#include "terminal/Page.h"
#include "terminal/RenderSnapshot.h"

namespace nimbrel::renderer {

struct PlaceholderRun {
  std::uint32_t image_id_low = 0;  // the low 24 bits
  std::optional<std::uint32_t> placement_id = std::nullopt;
  std::optional<std::uint8_t> high_byte = std::nullopt;
  std::uint32_t row = 0;     // of the placement's grid
  std::uint32_t column = 0;  // of its first cell in the placement's grid
  std::uint32_t length = 0;
  std::uint16_t x = 0;  // column of its first cell on screen

  std::uint32_t imageId() const noexcept {
    return image_id_low + (high_byte ? std::uint32_t{*high_byte} << 24 : 0);
  }
};

// The runs of `row`, left to right; marks not in `diacritics` (ascending
// code points) are logged and taken as absent.
template <class Finish>
void scanPlaceholderRow(const terminal::RenderSnapshot::SnapshotRow& row, std::span<const char32_t> diacritics,
                        Finish&& finish);

namespace detail {

struct PlaceholderCell {
  std::uint32_t image_id_low = 0;
  std::optional<std::uint32_t> placement_id = std::nullopt;
  std::optional<std::uint32_t> row;
  std::optional<std::uint32_t> column;
  std::optional<std::uint8_t> high_byte = std::nullopt;
};

PlaceholderCell placeholderCell(const terminal::RenderSnapshot::SnapshotRow& row, std::size_t x,
                                std::span<const char32_t> diacritics) noexcept;
bool continues(const PlaceholderRun& run, const PlaceholderCell& cell) noexcept;

}  // namespace detail

template <class Finish>
void scanPlaceholderRow(const terminal::RenderSnapshot::SnapshotRow& row, std::span<const char32_t> diacritics,
                        Finish&& finish) {
  std::optional<PlaceholderRun> run;
  const auto cells = row.cells.items();
  for (std::size_t x = 0; x < cells.size(); ++x) {
    if (!terminal::isKittyPlaceholder(cells[x])) {
      if (run) finish(*std::exchange(run, std::nullopt));
      continue;
    }
    const detail::PlaceholderCell cell = detail::placeholderCell(row, x, diacritics);
    if (run && detail::continues(*run, cell)) {
      ++run->length;
      continue;
    }
    if (run) finish(*run);
    run = PlaceholderRun{.image_id_low = cell.image_id_low,
                         .placement_id = cell.placement_id,
                         .high_byte = cell.high_byte,
                         .row = cell.row.value_or(0),
                         .column = cell.column.value_or(0),
                         .length = 1,
                         .x = static_cast<std::uint16_t>(x)};
  }
  if (run) finish(*run);
}

}  // namespace nimbrel::renderer
