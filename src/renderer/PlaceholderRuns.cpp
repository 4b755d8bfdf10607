/*
 * Decodes one placeholder cell from its colours and combining marks, and decides whether it
 * extends the run to its left. scanPlaceholderRow calls placeholderCell for each placeholder and
 * hands the result to continues. Marks that are absent or invalid stay empty in the decoded cell,
 * so continues can take them from the run.
 */
#include "renderer/PlaceholderRuns.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace nimbrel::renderer::detail {
namespace {

// The id a colour carries: a palette index, or red, green, blue as one
// 24-bit number.
std::uint32_t colorValue(const terminal::Style::Color& color) noexcept {
  switch (color.tag) {
    case terminal::Style::Color::Tag::none: return 0;
    case terminal::Style::Color::Tag::palette: return color.palette;
    case terminal::Style::Color::Tag::rgb: break;
  }
  // Red 1, green 2, blue 3 gives 65536 + 512 + 3 = 66051.
  return std::uint32_t{color.rgb.r} << 16 | std::uint32_t{color.rgb.g} << 8 | color.rgb.b;
}

// Returns the mark's position in the table. The binary search needs `diacritics` in ascending
// order.
std::optional<std::uint32_t> diacriticValue(char32_t codepoint, std::span<const char32_t> diacritics,
                                            const char* which) noexcept {
  const auto found = std::ranges::lower_bound(diacritics, codepoint);
  if (found == diacritics.end() || *found != codepoint) {
    log(Level::warning, "kitty_gfx", "virtual placement with invalid {} diacritic cp={:X}", which,
        std::uint32_t(codepoint));
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(found - diacritics.begin());
}

}  // namespace

PlaceholderCell placeholderCell(const terminal::RenderSnapshot::SnapshotRow& row, std::size_t x,
                                std::span<const char32_t> diacritics) noexcept {
  const terminal::Style& style = row.styles[x];
  PlaceholderCell cell;
  cell.image_id_low = colorValue(style.fg_color) & 0xFF'FFFF;
  // Without an underline colour the placement id stays empty, which differs from an id of 0 given
  // by palette index 0.
  if (style.underline_color.tag != terminal::Style::Color::Tag::none) {
    cell.placement_id = colorValue(style.underline_color);
  }
  const std::span<const char32_t> marks = row.grapheme(x);
  // Marks are read by position: an invalid first mark leaves the row empty and does not turn the
  // second into the row.
  if (!marks.empty()) cell.row = diacriticValue(marks[0], diacritics, "row");
  if (marks.size() > 1) cell.column = diacriticValue(marks[1], diacritics, "col");
  if (marks.size() > 2) {
    const std::optional<std::uint32_t> high = diacriticValue(marks[2], diacritics, "high");
    // The table is longer than a byte can count, so position 260, for example, is dropped rather
    // than cut down to 4.
    if (high && *high > 0xFF) {
      log(Level::warning, "kitty_gfx", "virtual placement with invalid high diacritic cp={:X} value={}",
          std::uint32_t(marks[2]), *high);
    } else if (high) {
      cell.high_byte = static_cast<std::uint8_t>(*high);
    }
  }
  return cell;
}

// An absent row, column or high byte matches any run. A given column must be the next one: a run
// from column 3 with length 2 accepts 5. A given high byte of 0 does not match a run that has
// none.
bool continues(const PlaceholderRun& run, const PlaceholderCell& cell) noexcept {
  return cell.image_id_low == run.image_id_low && cell.placement_id == run.placement_id &&
         (!cell.row || *cell.row == run.row) && (!cell.column || *cell.column == run.column + run.length) &&
         (!cell.high_byte || cell.high_byte == run.high_byte);
}

}  // namespace nimbrel::renderer::detail
