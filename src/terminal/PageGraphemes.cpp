// A cell's extra code points live in grapheme memory, four to a 16-byte
// chunk, found through the grapheme map under the cell's offset. A slice
// grows in place until its run is full, then moves to a run twice as large.

#include <cstring>

#include "terminal/Page.h"

namespace nimbrel::terminal {

namespace {

char32_t* codepointsAt(std::byte* base, std::uint32_t offset) { return reinterpret_cast<char32_t*>(base + offset); }

}  // namespace

std::optional<std::span<const char32_t>> Page::lookupGrapheme(const Cell& cell) const {
  if (cell.contentTag() != Cell::ContentTag::codepoint_grapheme) return std::nullopt;
  const GraphemeSlice* slice = grapheme_map.get(memory.data(), offsetOf(cell));
  if (slice == nullptr) return std::nullopt;
  return std::span<const char32_t>(reinterpret_cast<const char32_t*>(memory.data() + slice->offset), slice->len);
}

Result<void> Page::appendGrapheme(Row& row, Cell& cell, char32_t codepoint) {
  std::byte* base = memory.data();
  GraphemeSlice* slice = cell.contentTag() == Cell::ContentTag::codepoint_grapheme
                             ? grapheme_map.get(base, offsetOf(cell))
                             : nullptr;
  // A grapheme cell missing from the map has no code points to keep: it
  // starts a slice like any other cell.
  if (slice == nullptr) return startGrapheme(row, cell, codepoint);

  const std::uint64_t len = slice->len;
  if (len >= max_grapheme_codepoints) return fail(Error::OutOfSpace);
  if (len == GraphemeSlice::runCapacity(len)) {
    const auto run = grapheme_alloc.alloc(base, GraphemeSlice::runBytes(len + 1));
    if (!run) return fail(Error::OutOfMemory);
    std::memcpy(base + *run, base + slice->offset, len * sizeof(char32_t));
    grapheme_alloc.free(base, slice->offset, GraphemeSlice::runBytes(len));
    slice->offset = *run;
  }
  codepointsAt(base, slice->offset)[len] = codepoint;
  slice->len = len + 1;
  return {};
}

Result<void> Page::startGrapheme(Row& row, Cell& cell, char32_t codepoint) {
  std::byte* base = memory.data();
  // The page grows before its map gets crowded, not only when it is full.
  if (grapheme_map.atLoadLimit(base)) return fail(Error::OutOfMemory);
  const auto chunk = grapheme_alloc.alloc(base, GraphemeSlice::runBytes(1));
  if (!chunk) return fail(Error::OutOfMemory);
  *codepointsAt(base, *chunk) = codepoint;
  if (!grapheme_map.putNoClobber(base, offsetOf(cell), {*chunk, 1})) {
    grapheme_alloc.free(base, *chunk, GraphemeSlice::runBytes(1));
    return fail(Error::OutOfMemory);
  }
  cell.setContentTag(Cell::ContentTag::codepoint_grapheme);
  row.setGrapheme(true);
  return {};
}

void Page::clearGrapheme(Cell& cell) {
  std::byte* base = memory.data();
  if (const auto slot = grapheme_map.find(base, offsetOf(cell))) {
    const GraphemeSlice slice = grapheme_map.valueAt(base, *slot);
    grapheme_alloc.free(base, slice.offset, GraphemeSlice::runBytes(slice.len));
    grapheme_map.remove(base, *slot);
  }
  cell.setContentTag(Cell::ContentTag::codepoint);
}

}  // namespace nimbrel::terminal
