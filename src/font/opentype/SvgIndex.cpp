/*
 * Finds the record list of an 'SVG ' table and answers whether a glyph falls in one of its ranges.
 * SvgIndex::init checks the bounds once and keeps a view of the records, so the table's bytes must
 * outlive the index. The lookup then reads the records in place, without copying them.
 */
#include "font/opentype/SvgIndex.h"

#include <algorithm>

#include "font/opentype/BigEndian.h"

namespace nimbrel::font::opentype {

namespace {

std::uint16_t startGlyph(std::span<const std::byte> records, std::size_t record) {
  return readU16(records, record * SvgIndex::record_size);
}

std::uint16_t endGlyph(std::span<const std::byte> records, std::size_t record) {
  return readU16(records, record * SvgIndex::record_size + 2);
}

}  // namespace

Result<std::optional<SvgIndex>> SvgIndex::init(std::span<const std::byte> table) noexcept {
  // The order matters: the version may be read only once two bytes are known to exist, and the
  // offset after it needs six.
  if (table.size() < 2 || readU16(table, 0) != 0 || table.size() < 6) return fail(Error::InvalidSVGTable);
  // Clamping to the table's size keeps the subtraction below from wrapping around.
  const std::size_t offset = std::min<std::size_t>(readU32(table, 2), table.size());
  if (table.size() - offset < 2) return fail(Error::InvalidSVGTable);
  const std::uint16_t count = readU16(table, offset);
  const std::span<const std::byte> after_count = table.subspan(offset + 2);
  // The division counts whole records only, so a trailing partial one does not help to meet the
  // count.
  if (count == 0 || after_count.size() / record_size < count) return std::optional<SvgIndex>();
  const std::span<const std::byte> records = after_count.first(count * record_size);
  return SvgIndex{
      .records = records,
      .count = count,
      .first_glyph = startGlyph(records, 0),
      .last_glyph = endGlyph(records, count - 1u),
  };
}

bool SvgIndex::contains(std::uint16_t glyph) const noexcept {
  if (glyph < first_glyph || glyph > last_glyph) return false;
  if (glyph == first_glyph || glyph == last_glyph) return true;
  std::size_t low = 0;
  std::size_t high = count;
  // If a record holds the glyph, its position is at least low and less than high. This relies on
  // ascending ranges that do not overlap.
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (glyph < startGlyph(records, middle)) {
      high = middle;
    } else if (glyph > endGlyph(records, middle)) {
      low = middle + 1;
    } else {
      return true;
    }
  }
  return false;
}

}  // namespace nimbrel::font::opentype
