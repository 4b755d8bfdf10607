/*
 * Walks a whole page without changing it and describes the first broken invariant it meets. The
 * checks run in a fixed order, and the later ones build on the earlier: sizes and row words are
 * verified before cells are reached through them. The walk over the cells also tallies how often
 * each style and hyperlink id is used, and the set checks then compare those tallies, plus the
 * references held elsewhere, with the stored counts. The two memory checks collect the runs that
 * graphemes and strings own and match them against the allocators' bitmaps.
 */
#include "terminal/PageIntegrity.h"

#include <bit>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace nimbrel::terminal {

namespace {

using Violation = std::optional<std::string>;

template <class... Args>
Violation violation(fmt::format_string<Args...> format, Args&&... args) {
  return fmt::format(format, std::forward<Args>(args)...);
}

// Unused high bits of the words: cell bits 48-63 and row bits 41-63.
constexpr unsigned cell_used_bits = 48;
constexpr unsigned row_used_bits = 41;

// A run of chunks some table entry owns: its block offset and byte length.
struct OwnedRun {
  std::uint32_t offset = 0;
  std::uint64_t bytes = 0;
};

// The bounds are tested first, so a corrupt id taken from a cell or the map is turned down before
// its count is looked up.
template <class Context>
bool isLiving(const RefCountedSet<Context>& set, const std::byte* base, std::uint16_t id) {
  return id < set.layout().cap && id < set.nextId() && set.refCount(base, id) > 0;
}

class Checker {
 public:
  // The use counters have one element per possible id and are indexed by the id itself. Element 0
  // is never compared.
  Checker(const Page& page, const HeldReferences& held)
      : page_(page),
        base_(page.memory.data()),
        held_(held),
        style_uses_(page.styles.layout().cap),
        hyperlink_uses_(page.hyperlink_set.layout().cap) {}

  Violation run() {
    // The order matters. The size check bounds the rows that the cell walk visits, the row words
    // are checked before cells are read through them, and the cell walk must fill the use counters
    // before either set is compared with them.
    const std::pair<const char*, Violation (Checker::*)()> checks[] = {
        {"size", &Checker::checkSize},
        {"row words", &Checker::checkRowWords},
        {"cells", &Checker::checkCells},
        {"style set", &Checker::checkStyleSet},
        {"hyperlink set", &Checker::checkHyperlinkSet},
        {"grapheme memory", &Checker::checkGraphemeMemory},
        {"string memory", &Checker::checkStringMemory},
    };
    for (const auto& [what, check] : checks) {
      // The check's name goes in front of its finding, as in "style set: id 1 has 2 references, 1
      // expected".
      if (Violation found = (this->*check)()) return fmt::format("{}: {}", what, *found);
    }
    return std::nullopt;
  }

 private:
  Violation checkSize() {
    const Page::Capacity& capacity = page_.capacity;
    if (page_.size.rows > capacity.rows) return violation("{} rows in use of {}", page_.size.rows, capacity.rows);
    if (page_.size.cols > capacity.cols) return violation("{} columns of {}", page_.size.cols, capacity.cols);
    return std::nullopt;
  }

  // Row words point at distinct rows of the cells region, whatever their order.
  Violation checkRowWords() {
    // This covers every row of the capacity, not just those in use, so unused rows must keep valid
    // and distinct cell offsets too.
    const Page::Capacity& capacity = page_.capacity;
    const std::uint64_t stride = std::uint64_t{capacity.cols} * sizeof(Cell);
    std::vector<bool> taken(capacity.rows);
    for (std::size_t y = 0; y < capacity.rows; ++y) {
      const Row& row = page_.getRow(y);
      if (row.word >> row_used_bits != 0) return violation("row {} has unused bits set", y);
      // A page without columns has no cells to point at, and a zero stride would make the division
      // below divide by zero.
      if (stride == 0) continue;
      const std::uint64_t offset = row.cells();
      // An offset below the region wraps around in this subtraction; the first condition below
      // rejects it. With 6 columns of 8-byte cells the stride is 48, so an offset 96 bytes into
      // the region is index 2.
      const std::uint64_t index = (offset - page_.cells_offset) / stride;
      if (offset < page_.cells_offset || (offset - page_.cells_offset) % stride != 0 || index >= capacity.rows) {
        return violation("row {} points at {}, no row of cells", y, offset);
      }
      // As many rows as there are indexes, none taken twice, means that each row of cells belongs
      // to exactly one row word.
      if (taken[index]) return violation("row {} shares its cells with another row", y);
      taken[index] = true;
    }
    return std::nullopt;
  }

  // Only rows in use are walked, so a map entry left behind for a cell of any other row shows up
  // as a surplus in the counts at the end.
  Violation checkCells() {
    std::uint64_t grapheme_cells = 0;
    std::uint64_t linked_cells = 0;
    for (std::size_t y = 0; y < page_.size.rows; ++y) {
      const Row& row = page_.getRow(y);
      const std::span<const Cell> cells = page_.getCells(row);
      for (std::size_t x = 0; x < cells.size(); ++x) {
        const Cell& cell = cells[x];
        // An all-zero cell breaks no rule, and most cells of a wide grid are one.
        if (cell.word == 0) continue;
        if (Violation found = checkCell(row, cell)) return violation("row {} column {}: {}", y, x, *found);
        if (Violation found = checkWidth(cells, x)) return violation("row {} column {}: {}", y, x, *found);
        if (cell.contentTag() == Cell::ContentTag::codepoint_grapheme) ++grapheme_cells;
        if (cell.hyperlink()) ++linked_cells;
      }
    }
    // Each such cell found its own entry, so equal counts leave no stray entry.
    const std::uint32_t grapheme_entries = page_.grapheme_map.header(base_).count;
    if (grapheme_cells != grapheme_entries) {
      return violation("{} grapheme cells but {} grapheme map entries", grapheme_cells, grapheme_entries);
    }
    const std::uint32_t hyperlink_entries = page_.hyperlink_map.header(base_).count;
    if (linked_cells != hyperlink_entries) {
      return violation("{} linked cells but {} hyperlink map entries", linked_cells, hyperlink_entries);
    }
    return std::nullopt;
  }

  // Besides checking the cell, this records its style and hyperlink uses for the set checks, so it
  // must run once per cell.
  Violation checkCell(const Row& row, const Cell& cell) {
    if (cell.word >> cell_used_bits != 0) return violation("unused bits set");
    // Style id 0 is not counted as a use and needs no living entry in the set.
    if (const std::uint16_t id = cell.styleId(); id != 0) {
      if (!isLiving(page_.styles, base_, id)) return violation("uses dead style id {}", id);
      // The id was just found to be below the set's cap, which is also the size of this vector, so
      // the index is in range.
      ++style_uses_[id];
      // Row flags are tested in this direction only: a flag that is set in a row without such a
      // cell is accepted.
      if (!row.styled()) return violation("styled cell in a row without the styled flag");
    }
    if (cell.contentTag() == Cell::ContentTag::codepoint_grapheme) {
      const GraphemeSlice* slice = page_.grapheme_map.get(base_, page_.offsetOf(cell));
      if (slice == nullptr) return violation("grapheme cell without a grapheme map entry");
      if (slice->len == 0) return violation("empty grapheme");
      if (!row.grapheme()) return violation("grapheme cell in a row without the grapheme flag");
    }
    if (cell.hyperlink()) {
      const std::uint16_t* id = page_.hyperlink_map.get(base_, page_.offsetOf(cell));
      if (id == nullptr) return violation("linked cell without a hyperlink map entry");
      if (!isLiving(page_.hyperlink_set, base_, *id)) return violation("uses dead hyperlink id {}", *id);
      ++hyperlink_uses_[*id];
      if (!row.link()) return violation("linked cell in a row without the link flag");
    }
    if (isKittyPlaceholder(cell) && !row.kittyPlaceholder()) {
      return violation("placeholder cell in a row without the kitty_placeholder flag");
    }
    return std::nullopt;
  }

  // Looks at both halves of a pair, each from its own side. A wide cell in the last column and a
  // tail in column 0 both fail, because the other half would lie outside the row.
  static Violation checkWidth(std::span<const Cell> cells, std::size_t x) {
    switch (cells[x].wide()) {
      case Cell::Wide::wide:
        if (x + 1 >= cells.size() || cells[x + 1].wide() != Cell::Wide::spacer_tail) {
          return violation("wide cell without its spacer tail");
        }
        break;
      case Cell::Wide::spacer_tail:
        if (x == 0 || cells[x - 1].wide() != Cell::Wide::wide) return violation("spacer tail without its wide cell");
        break;
      case Cell::Wide::narrow:
      case Cell::Wide::spacer_head:
        break;
    }
    return std::nullopt;
  }

  Violation checkStyleSet() {
    // The table is checked first, so the reference comparison runs on a set whose slots and items
    // agree.
    if (Violation found = checkTable(page_.styles)) return found;
    return checkReferences(page_.styles, style_uses_, held_.styles);
  }

  Violation checkHyperlinkSet() {
    if (Violation found = checkTable(page_.hyperlink_set)) return found;
    return checkReferences(page_.hyperlink_set, hyperlink_uses_, held_.hyperlinks);
  }

  // Every slot's item knows its slot, every item in a slot is in it, and
  // every living item is in the table.
  template <class Context>
  Violation checkTable(const RefCountedSet<Context>& set) {
    const auto table = set.table(base_);
    for (std::size_t slot = 0; slot < table.size(); ++slot) {
      const std::uint16_t id = table[slot].id;
      // An id of 0 marks an empty slot.
      if (id == 0) continue;
      if (id >= set.layout().cap) return violation("slot {} holds id {}, past the items", slot, id);
      // An item remembers a single slot, so an id that sits in two slots fails here for at least
      // one of them.
      if (set.itemAt(base_, id).bucket != slot) return violation("slot {} holds id {}, which is elsewhere", slot, id);
    }
    // The counter is wider than an id, so it can step past the highest id without wrapping to 0.
    for (std::uint32_t id = 1; id < set.layout().cap; ++id) {
      const auto& item = set.itemAt(base_, std::uint16_t(id));
      const bool in_table = item.bucket != RefCountedSet<Context>::no_bucket;
      if (in_table && (item.bucket >= table.size() || table[item.bucket].id != id)) {
        return violation("id {} claims slot {}, which does not hold it", id, item.bucket);
      }
      // A dead item may be in the table or out of it; only one with references has to be findable.
      if (!in_table && item.ref_count > 0) return violation("living id {} is in no slot", id);
    }
    return std::nullopt;
  }

  // Each id's count is the cells using it plus the references held elsewhere.
  template <class Context>
  Violation checkReferences(const RefCountedSet<Context>& set, std::vector<std::uint64_t> expected,
                            std::span<const HeldReference> held) {
    for (const HeldReference& reference : held) {
      // Held ids come from the caller, so they are checked before being used as an index.
      if (reference.id == 0 || reference.id >= expected.size()) return violation("held id {} is no id", reference.id);
      // The tallies were passed by value, so this adds to a copy. One cell using style 1 and a
      // held {1, 2} make 3 expected references.
      expected[reference.id] += reference.count;
    }
    std::uint64_t living = 0;
    for (std::uint32_t id = 1; id < expected.size(); ++id) {
      const std::uint16_t count = set.refCount(base_, std::uint16_t(id));
      // A difference either way is reported: a count too high keeps an entry alive without a user,
      // one too low lets it die while in use.
      if (count != expected[id]) return violation("id {} has {} references, {} expected", id, count, expected[id]);
      if (count == 0) continue;
      ++living;
      if (id >= set.nextId()) return violation("living id {} is past the next id {}", id, set.nextId());
    }
    if (living != set.count()) return violation("{} living ids, counted {}", living, set.count());
    return std::nullopt;
  }

  // Each slice owns the run its length asks for.
  Violation checkGraphemeMemory() {
    // The slices are gathered first because a violation cannot be returned from inside the
    // callback.
    std::vector<GraphemeSlice> slices;
    page_.grapheme_map.forEach(base_, [&](std::uint32_t, const GraphemeSlice& slice) { slices.push_back(slice); });
    std::vector<OwnedRun> runs;
    for (const GraphemeSlice& slice : slices) {
      // This comes before runBytes, so that a corrupt length never reaches its multiplication and
      // rounding to a power of two.
      if (slice.len > Page::max_grapheme_codepoints) {
        return violation("a grapheme of {} code points, more than {}", slice.len, Page::max_grapheme_codepoints);
      }
      // The run is longer than the slice when the chunk count is rounded up: 9 code points are 36
      // bytes, which need 3 chunks of 16 and so own a run of 4, or 64 bytes.
      runs.push_back({slice.offset, GraphemeSlice::runBytes(slice.len)});
    }
    return checkChunks(page_.grapheme_alloc, layout().grapheme_alloc_layout.chunk_count, runs);
  }

  // The entries in the hyperlink table own their strings, dead ones too.
  Violation checkStringMemory() {
    std::vector<OwnedRun> runs;
    const HyperlinkSet& set = page_.hyperlink_set;
    for (std::uint32_t id = 1; id < set.layout().cap; ++id) {
      const auto& item = set.itemAt(base_, std::uint16_t(id));
      // An item in no slot owns no strings, whatever offsets its value still contains.
      if (item.bucket == HyperlinkSet::no_bucket) continue;
      for (const PageString& string : {item.value.uri, item.value.explicit_id}) {
        // An empty string has no chunk, so its offset means nothing and must not be counted as a
        // run.
        if (string.len != 0) runs.push_back({string.offset, string.len});
      }
    }
    return checkChunks(page_.string_alloc, layout().string_alloc_layout.chunk_count, runs);
  }

  // The used chunks are exactly those of the owned runs, each owned once.
  template <std::uint32_t chunk_size>
  Violation checkChunks(const BitmapAllocator<chunk_size>& allocator, std::uint64_t chunk_count,
                        std::span<const OwnedRun> runs) {
    const auto bitmap = allocator.bitmap(base_);
    // A set bit means a free chunk. Chunk 70 is bit 6 of word 1.
    const auto isFree = [&](std::uint64_t chunk) { return (bitmap[chunk / 64] >> (chunk % 64) & 1) != 0; };
    std::vector<bool> owned(chunk_count);
    std::uint64_t owned_count = 0;
    for (const OwnedRun& run : runs) {
      // A run that starts before the chunks wraps to a huge value here; the first condition below
      // catches it.
      const std::uint64_t start = run.offset - std::uint64_t{allocator.chunksOffset()};
      const std::uint64_t first = start / chunk_size;
      // Partly filled chunks count as whole ones: 33 bytes in chunks of 32 take 2.
      const std::uint64_t count = BitmapAllocator<chunk_size>::chunksFor(run.bytes);
      if (run.offset < allocator.chunksOffset() || start % chunk_size != 0 || first + count > chunk_count) {
        return violation("a run at {} of {} bytes is no run of chunks", run.offset, run.bytes);
      }
      for (std::uint64_t chunk = first; chunk < first + count; ++chunk) {
        // A run that overlaps another, or an entry recorded twice, ends up here.
        if (owned[chunk]) return violation("chunk {} has two owners", chunk);
        if (isFree(chunk)) return violation("chunk {} is owned but free", chunk);
        owned[chunk] = true;
        ++owned_count;
      }
    }
    std::uint64_t free_count = 0;
    for (std::uint64_t word : bitmap) free_count += std::uint64_t(std::popcount(word));
    // The bitmap is made of whole words, so it can have more bits than there are chunks. With 8
    // chunks in one word, bits 8 to 63 must be clear, or the allocator could take them for free
    // chunks.
    for (std::uint64_t chunk = chunk_count; chunk < bitmap.size() * 64; ++chunk) {
      if (isFree(chunk)) return violation("bit {} past the last chunk is free", chunk);
    }
    // No chunk is both owned and free by now, so the two counts can only fall short through chunks
    // marked used that nobody owns. 1 owned and 6 free of 8 means one is lost.
    if (owned_count + free_count != chunk_count) {
      return violation("{} chunks owned and {} free of {}: some are lost", owned_count, free_count, chunk_count);
    }
    return std::nullopt;
  }

  // The page's layout follows from its capacity alone, so it is computed again rather than read
  // from the page.
  Page::Layout layout() const { return Page::Layout::of(page_.capacity); }

  const Page& page_;
  const std::byte* base_;
  const HeldReferences& held_;
  std::vector<std::uint64_t> style_uses_;
  std::vector<std::uint64_t> hyperlink_uses_;
};

}  // namespace

// The checker refers to both arguments without copying them, which is fine because it lives only
// for this expression.
std::optional<std::string> checkIntegrity(const Page& page, const HeldReferences& held) {
  return Checker(page, held).run();
}

}  // namespace nimbrel::terminal
