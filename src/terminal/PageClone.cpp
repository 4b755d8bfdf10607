// Copying a row between pages. A cell's style, grapheme and hyperlink live in
// tables of its own page, so the copy gets its own entries in the
// destination: within one page by taking references, across pages by adding
// the values there (keeping their ids where they are free).

#include <algorithm>
#include <cassert>
#include <cstring>

#include "terminal/Page.h"

namespace nimbrel::terminal {

namespace {

constexpr Error styleSetError(Error error) {
  return error == Error::NeedsRehash ? Error::StyleSetNeedsRehash : Error::StyleSetOutOfMemory;
}

constexpr Error hyperlinkSetError(Error error) {
  return error == Error::NeedsRehash ? Error::HyperlinkSetNeedsRehash : Error::HyperlinkSetOutOfMemory;
}

// The destination row's word after a copy into it. A full-width
// copy takes the source row's flags; a partial one keeps the destination's
// wrapping and managed-memory flags. The kitty placeholder flag is a hint for
// the whole row, and cells outside a partial copy or past a failed cell keep
// their placeholders, so a copy adds the source's hint to the destination's
// rather than replacing it.
Row copiedRowWord(const Row& dst, const Row& src, bool full_width) {
  Row result = src;
  result.setCells(dst.cells());
  result.setKittyPlaceholder(dst.kittyPlaceholder() || src.kittyPlaceholder());
  if (full_width) return result;
  result.setWrap(dst.wrap());
  result.setCont(dst.cont());
  result.setGrapheme(dst.grapheme());
  result.setStyled(dst.styled());
  result.setLink(dst.link());
  result.setDirty(dst.dirty() || src.dirty());
  return result;
}

bool sharesBlock(const Page& a, const Page& b) { return a.memory.data() == b.memory.data(); }

}  // namespace

Result<void> Page::cloneRowFrom(const Page& source, Row& dst_row, const Row& src_row, std::size_t first,
                                std::size_t end) {
  assert(!sharesBlock(source, *this) || &dst_row != &src_row);
  end = std::min({end, std::size_t{source.size.cols}, std::size_t{size.cols}});
  first = std::min(first, end);
  const std::size_t n = end - first;

  if (mayHoldManagedMemory(dst_row)) clearCells(dst_row, first, n);
  dst_row = copiedRowWord(dst_row, src_row, n == size.cols);

  const std::span<const Cell> src = source.getCells(src_row).subspan(first, n);
  const std::span<Cell> dst = getCells(dst_row).subspan(first, n);
  if (mayHoldManagedMemory(src_row)) {
    for (std::size_t i = 0; i < n; ++i) TRY(cloneCell(source, src[i], dst_row, dst[i]));
  } else {
    std::ranges::copy(src, dst.begin());
  }

  // A row that is now wider no longer wraps a wide character at the source's
  // last column.
  if (source.size.cols < size.cols && source.size.cols > 0) {
    Cell& cell = getCells(dst_row)[source.size.cols - 1];
    if (cell.wide() == Cell::Wide::spacer_head) cell.setWide(Cell::Wide::narrow);
  }
  return {};
}

Result<void> Page::cloneFrom(const Page& source) {
  // With the same rows and columns the cells region lies at the same offset,
  // so every cell keeps its offset, the key of its grapheme and hyperlink
  // entries, and rows keep their order of cells.
  assert(capacity.rows == source.capacity.rows && size.cols == source.size.cols &&
         cells_offset == source.cells_offset);
  std::byte* base = memory.data();
  size = source.size;
  for (std::size_t y = 0; y < capacity.rows; ++y) getRow(y).setCells(source.getRow(y).cells());
  for (std::size_t y = 0; y < size.rows; ++y) {
    const Row& row = source.getRow(y);
    getRow(y) = row;
    const std::span<const Cell> cells = source.getCells(row);
    std::ranges::copy(cells, getCells(row).begin());
    if (!row.styled()) continue;
    for (const Cell& cell : cells) {
      if (cell.styleId() != 0) styles.countReference(base, cell.styleId());
    }
  }
  TRY_MAP(styles.insertCounted(base, StyleSetContext{}, source.styles, source.memory.data()), styleSetError);
  TRY(cloneGraphemesFrom(source));

  for (std::size_t y = 0; y < size.rows; ++y) {
    Row& row = getRow(y);
    if (!row.link()) continue;
    const std::span<const Cell> src = source.getCells(row);
    const std::span<Cell> dst = getCells(row);
    for (std::size_t x = 0; x < src.size(); ++x) {
      if (!src[x].hyperlink()) continue;
      dst[x].setHyperlink(false);
      TRY(cloneHyperlink(source, src[x], row, dst[x]));
    }
  }
  dirty = source.dirty;
  return {};
}

// Every entry of the source's grapheme map, under the same cell offset.
Result<void> Page::cloneGraphemesFrom(const Page& source) {
  std::byte* base = memory.data();
  const std::byte* source_base = source.memory.data();
  const std::uint32_t slots = source.grapheme_map.header(source_base).capacity;
  for (std::uint32_t slot = 0; slot < slots; ++slot) {
    if (!source.grapheme_map.used(source_base, slot)) continue;
    const GraphemeSlice slice = source.grapheme_map.valueAt(source_base, slot);
    const std::uint64_t bytes = GraphemeSlice::runBytes(slice.len);
    const auto run = grapheme_alloc.alloc(base, bytes);
    if (!run) return fail(Error::GraphemeAllocOutOfMemory);
    std::memcpy(base + *run, source_base + slice.offset, slice.len * sizeof(char32_t));
    if (!grapheme_map.putNoClobber(base, source.grapheme_map.key(source_base, slot), {*run, slice.len})) {
      grapheme_alloc.free(base, *run, bytes);
      return fail(Error::GraphemeMapOutOfMemory);
    }
  }
  return {};
}

// The destination cell starts as the source cell without managed memory, and
// gains each piece once it is stored, so a failure leaves it consistent.
Result<void> Page::cloneCell(const Page& source, const Cell& src, Row& dst_row, Cell& dst) {
  dst = src;
  dst.setStyleId(0);
  dst.setHyperlink(false);
  if (src.contentTag() == Cell::ContentTag::codepoint_grapheme) {
    dst.setContentTag(Cell::ContentTag::codepoint);
    TRY(cloneGrapheme(source, src, dst_row, dst));
  }
  if (src.hyperlink()) TRY(cloneHyperlink(source, src, dst_row, dst));
  if (src.styleId() != 0) TRY(cloneStyle(source, src, dst_row, dst));
  if (isKittyPlaceholder(src)) dst_row.setKittyPlaceholder(true);
  return {};
}

Result<void> Page::cloneGrapheme(const Page& source, const Cell& src, Row& dst_row, Cell& dst) {
  const auto codepoints = source.lookupGrapheme(src);
  if (!codepoints) return {};
  std::byte* base = memory.data();
  const std::uint64_t bytes = GraphemeSlice::runBytes(codepoints->size());
  const auto run = grapheme_alloc.alloc(base, bytes);
  if (!run) return fail(Error::GraphemeAllocOutOfMemory);
  std::memcpy(base + *run, codepoints->data(), codepoints->size_bytes());
  if (!grapheme_map.putNoClobber(base, offsetOf(dst), {*run, codepoints->size()})) {
    grapheme_alloc.free(base, *run, bytes);
    return fail(Error::GraphemeMapOutOfMemory);
  }
  dst.setContentTag(Cell::ContentTag::codepoint_grapheme);
  dst_row.setGrapheme(true);
  return {};
}

Result<void> Page::cloneHyperlink(const Page& source, const Cell& src, Row& dst_row, Cell& dst) {
  // A cell whose link is missing from its map has no hyperlink to copy.
  const auto source_id = source.lookupHyperlink(src);
  if (!source_id) return {};
  std::byte* base = memory.data();
  HyperlinkSet::Id id = *source_id;
  if (sharesBlock(source, *this)) {
    hyperlink_set.use(base, id);
  } else {
    if (hyperlink_map.full(base)) return fail(Error::HyperlinkMapOutOfMemory);
    const std::byte* source_base = source.memory.data();
    const HyperlinkEntry& entry = source.hyperlink_set.get(source_base, *source_id);
    if (const auto found = hyperlink_set.lookup(base, hyperlinkContext(), entry, source_base)) {
      id = *found;
      hyperlink_set.use(base, id);
    } else {
      const HyperlinkEntry copy = TRY(copyHyperlinkEntry(entry, source_base));
      const auto added = hyperlink_set.addWithId(base, hyperlinkContext(), copy, *source_id);
      if (!added) {
        freeHyperlinkStrings(copy);
        return fail(hyperlinkSetError(added.error()));
      }
      id = added->value_or(*source_id);
    }
  }
  // The reference just taken is the cell's; it goes back when the map is full.
  if (auto mapped = setHyperlink(dst_row, dst, id); !mapped) {
    hyperlink_set.release(base, id);
    return mapped;
  }
  return {};
}

Result<void> Page::cloneStyle(const Page& source, const Cell& src, Row& dst_row, Cell& dst) {
  std::byte* base = memory.data();
  const StyleSet::Id source_id = src.styleId();
  dst_row.setStyled(true);
  if (sharesBlock(source, *this)) {
    styles.use(base, source_id);
    dst.setStyleId(source_id);
    return {};
  }
  const Style& style = source.styles.get(source.memory.data(), source_id);
  const auto added = TRY_MAP(styles.addWithId(base, StyleSetContext{}, style, source_id), styleSetError);
  dst.setStyleId(added.value_or(source_id));
  return {};
}

}  // namespace nimbrel::terminal
