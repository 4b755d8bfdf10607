// A cell's extra code points live in grapheme memory, four to a 16-byte
// chunk, found through the grapheme map under the cell's offset. A slice
// grows in place until its last chunk is full, then moves to a larger run.

#include <cassert>
#include <cstring>

#include "terminal/Page.h"

namespace nimbrel::terminal {

namespace {

char32_t* codepointsAt(std::byte* base, std::uint32_t offset) { return reinterpret_cast<char32_t*>(base + offset); }

constexpr std::uint64_t codepoints_per_chunk = 4;

}  // namespace

std::optional<std::span<const char32_t>> Page::lookupGrapheme(const Cell& cell) const {
  if (cell.contentTag() != Cell::ContentTag::codepoint_grapheme) return std::nullopt;
  const GraphemeSlice* slice = grapheme_map.get(memory.data(), offsetOf(cell));
  if (slice == nullptr) return std::nullopt;
  return std::span<const char32_t>(reinterpret_cast<const char32_t*>(memory.data() + slice->offset), slice->len);
}

Result<void> Page::appendGrapheme(Row& row, Cell& cell, char32_t codepoint) {
  std::byte* base = memory.data();
  if (cell.contentTag() != Cell::ContentTag::codepoint_grapheme) {
    // The page grows before its map gets crowded, not only when it is full.
    if (grapheme_map.atLoadLimit(base)) return fail(Error::OutOfMemory);
    const auto chunk = grapheme_alloc.alloc(base, sizeof(char32_t));
    if (!chunk) return fail(Error::OutOfMemory);
    *codepointsAt(base, *chunk) = codepoint;
    if (!grapheme_map.putNoClobber(base, offsetOf(cell), {*chunk, 1})) {
      grapheme_alloc.free(base, *chunk, sizeof(char32_t));
      return fail(Error::OutOfMemory);
    }
    cell.setContentTag(Cell::ContentTag::codepoint_grapheme);
    row.setGrapheme(true);
    return {};
  }

  GraphemeSlice* slice = grapheme_map.get(base, offsetOf(cell));
  assert(slice != nullptr);
  const std::uint64_t len = slice->len;
  if (len % codepoints_per_chunk != 0) {
    codepointsAt(base, slice->offset)[len] = codepoint;
    slice->len = len + 1;
    return {};
  }
  // The last chunk is full: move to a run with room for one more.
  const auto run = grapheme_alloc.alloc(base, (len + 1) * sizeof(char32_t));
  if (!run) return fail(Error::OutOfMemory);
  std::memcpy(base + *run, base + slice->offset, len * sizeof(char32_t));
  codepointsAt(base, *run)[len] = codepoint;
  grapheme_alloc.free(base, slice->offset, len * sizeof(char32_t));
  *slice = {*run, len + 1};
  return {};
}

void Page::clearGrapheme(Cell& cell) {
  std::byte* base = memory.data();
  if (const auto slot = grapheme_map.find(base, offsetOf(cell))) {
    const GraphemeSlice slice = grapheme_map.valueAt(base, *slot);
    grapheme_alloc.free(base, slice.offset, slice.len * sizeof(char32_t));
    grapheme_map.remove(base, *slot);
  }
  cell.setContentTag(Cell::ContentTag::codepoint);
}

}  // namespace nimbrel::terminal
