// The capacity that exactly holds some rows of a page: what choosing where to
// split a page weighs.

#include <algorithm>
#include <bitset>
#include <limits>

#include "terminal/Page.h"

namespace nimbrel::terminal {

namespace {

constexpr std::uint64_t alignUp(std::uint64_t n, std::uint64_t alignment) {
  return (n + alignment - 1) / alignment * alignment;
}

// Sets are laid out for 13 items per 16 slots; this asks for room for `ids`
// ids besides the never-used id 0.
constexpr std::uint64_t setEntriesFor(std::uint64_t ids) { return ids == 0 ? 0 : ((ids + 1) * 16 + 12) / 13; }

// The largest capacity fields lay out the largest tables a page can have, so
// a count past a field's range is served by its maximum.
template <class Field>
constexpr Field saturated(std::uint64_t value) {
  return Field(std::min<std::uint64_t>(value, std::numeric_limits<Field>::max()));
}

using IdSet = std::bitset<65536>;

}  // namespace

Page::Capacity Page::exactRowCapacity(std::size_t first, std::size_t end) const {
  IdSet style_ids;
  IdSet hyperlink_ids;
  std::uint64_t grapheme_bytes = 0;
  std::uint64_t string_bytes = 0;
  std::uint64_t linked_cells = 0;
  const std::byte* base = memory.data();

  for (std::size_t y = first; y < end; ++y) {
    const Row& row = getRow(y);
    if (!mayHoldManagedMemory(row)) continue;
    for (const Cell& cell : getCells(row)) {
      if (cell.styleId() != 0) style_ids.set(cell.styleId());
      if (const auto codepoints = lookupGrapheme(cell)) grapheme_bytes += GraphemeSlice::runBytes(codepoints->size());
      if (!cell.hyperlink()) continue;
      ++linked_cells;
      const auto id = lookupHyperlink(cell);
      if (!id || hyperlink_ids.test(*id)) continue;
      hyperlink_ids.set(*id);
      const HyperlinkEntry& entry = hyperlink_set.get(base, *id);
      string_bytes += alignUp(entry.uri.len, 32);
      if (entry.id_tag == HyperlinkEntry::IdTag::explicit_) string_bytes += alignUp(entry.explicit_id.len, 32);
    }
  }

  std::uint64_t hyperlink_entries = setEntriesFor(hyperlink_ids.count());
  // The hyperlink map holds 16 linked cells per entry.
  if (linked_cells > 0) {
    hyperlink_entries = std::max(hyperlink_entries, (linked_cells - 1) / linked_cells_per_hyperlink + 1);
  }
  return {
      .cols = size.cols,
      .rows = saturated<std::uint16_t>(end - first),
      .styles = saturated<std::uint16_t>(setEntriesFor(style_ids.count())),
      .hyperlink_bytes = saturated<std::uint16_t>(hyperlink_entries * HyperlinkSetContext::item_size),
      .grapheme_bytes = saturated<std::uint32_t>(grapheme_bytes),
      .string_bytes = saturated<std::uint32_t>(string_bytes),
  };
}

}  // namespace nimbrel::terminal
