// Growing the list by a row, and dropping the oldest pages when the pages
// take more memory than the budget. Only pages wholly above the active area
// go.

#include <bit>
#include <cstring>

#include "terminal/PageList.h"

namespace nimbrel::terminal {

namespace {

// The item capacity of the style set laid out for a `styles` request.
std::uint32_t styleItems(std::uint16_t styles) { return StyleSet::layout(std::bit_ceil(std::uint32_t{styles})).cap; }

// Zeroes what the new page reads before it writes it: not the cells of its
// rows from `rows_in_use` on, which the page zeroes row by row as it fills
// (each just before it is written), nor the values of its style set, each
// written when its id is handed out, nor the block's tail past its regions.
// The style table goes last: what is zeroed last is still in the core's
// cache when the page fills, and the table is what the page reads at
// random, once for every style registered.
void zeroWhatIsRead(std::span<std::byte> block, const PageLayout& layout, std::uint16_t cols,
                    std::uint16_t rows_in_use) {
  const std::uint64_t used_rows_end = layout.cells.start + std::uint64_t{rows_in_use} * cols * sizeof(Cell);
  const std::uint64_t table = layout.styles.start + layout.styles_layout.table_start;
  const std::uint64_t values = layout.styles.start + layout.styles_layout.values_start;
  const std::uint64_t metas = layout.styles.start + layout.styles_layout.metas_start;
  std::memset(block.data(), 0, used_rows_end);
  std::memset(block.data() + layout.cells.end(), 0, table - layout.cells.end());
  std::memset(block.data() + metas, 0, layout.regions_end - metas);
  std::memset(block.data() + table, 0, values - table);
}

}  // namespace

Result<PageList::Node*> PageList::grow() noexcept {
  Page& tail = last->page;
  if (tail.size.rows < tail.capacity.rows) {
    // Nothing writes past the rows in use, so the new row is empty already
    // unless it is stale.
    tail.zeroRowIfStale(tail.size.rows);
    ++tail.size.rows;
    ++total_rows;
    return nullptr;
  }

  // A new page prunes the first one, reusing its block when it can, and then
  // any more that the budget cannot hold: pages split or grown while they
  // held the active area may have left it since.
  const Page::Capacity capacity = nextPageCapacity();
  if (first != last && page_size + blockSizeFor(capacity) > maxSize()) {
    if (Node* reused = pruneFirst(capacity)) {
      pruneToBudget(reused);
      return reused;
    }
  }

  Node* node = TRY(createNode(capacity, BlockSource::spare_first, 1));
  page_size += blockSize(node->page);
  linkLast(first, last, node);
  ++total_rows;
  pruneToBudget(node);
  return node;
}

Page::Capacity PageList::nextPageCapacity() const noexcept {
  const Page::Capacity standard = pageCapacity(cols);
  const Page& tail = last->page;
  if (tail.capacity.cols != cols) return standard;
  const auto fits = [&](const Page::Capacity& capacity) { return blockSizeFor(capacity) <= maxSize() / 2; };
  // The last page's room in `field` again, when it was larger than the
  // standard one and much used: pages of one size reuse each other's
  // blocks, where pages of sizes that change back and forth would keep
  // giving blocks back and taking new ones.
  const auto keepLast = [&](Page::Capacity& capacity, auto Page::Capacity::*field, bool much_used) {
    if (tail.capacity.*field <= standard.*field || !much_used) return false;
    Page::Capacity kept = capacity;
    kept.*field = tail.capacity.*field;
    if (!fits(kept)) return false;
    capacity = kept;
    return true;
  };

  Page::Capacity capacity = standard;
  // Ids the last page handed out: what a page of this output needs.
  const std::uint32_t used_ids = tail.styles.nextId() - 1u;
  if (!keepLast(capacity, &Page::Capacity::styles, used_ids > styleItems(tail.capacity.styles) / 8)) {
    while (styleItems(capacity.styles) <= used_ids && capacity.styles != max_styles) {
      Page::Capacity larger = capacity;
      larger.styles = capacity.styles > max_styles / 2 ? max_styles : std::uint16_t(capacity.styles * 2);
      if (!fits(larger)) break;
      capacity = larger;
    }
  }
  capacity = fewerRowsForManyStyles(capacity, standard, used_ids);
  const std::uint64_t chunks = PageLayout::of(tail.capacity).grapheme_alloc_layout.chunk_count;
  const std::uint64_t used_chunks = chunks - tail.grapheme_alloc.freeChunks(tail.memory.data());
  keepLast(capacity, &Page::Capacity::grapheme_bytes, used_chunks > chunks / 8);
  return capacity;
}

Page::Capacity PageList::fewerRowsForManyStyles(const Page::Capacity& capacity, const Page::Capacity& standard,
                                                std::uint32_t used_ids) const noexcept {
  const Page& tail = last->page;
  const std::uint32_t cached_items = styleItems(cached_styles);
  // The ids a standard page of the last page's output would need.
  const std::uint64_t needed = std::uint64_t{used_ids} * standard.rows / std::max<std::uint16_t>(tail.size.rows, 1);
  // A smaller set stays: the output needs no more, or the budget allows no
  // more. The page below is then no larger than `capacity`, which fits.
  if (needed <= cached_items || capacity.styles < cached_styles) return capacity;
  // Rows whose styles fill 15/16 of the set; the last page's rows while they
  // fit and are not much fewer, so that pages keep one size.
  const std::uint64_t ideal = std::max<std::uint64_t>(std::uint64_t{cached_items} * 15 / 16 * standard.rows / needed, 1);
  const bool keep = tail.capacity.styles == cached_styles && tail.capacity.rows <= ideal &&
                    tail.capacity.rows >= ideal * 3 / 4;
  Page::Capacity fewer = capacity;
  fewer.styles = cached_styles;
  fewer.rows = keep ? tail.capacity.rows : std::uint16_t(std::min<std::uint64_t>(ideal, standard.rows));
  return fewer;
}

bool PageList::firstIsHistory(std::uint64_t rows_to_add) const noexcept {
  return first != last && total_rows + rows_to_add - first->page.size.rows >= rows;
}

PageList::Node* PageList::unlinkFirst() noexcept {
  Node* pruned = first;
  const std::uint16_t pruned_rows = pruned->page.size.rows;
  first = pruned->next;
  first->prev = nullptr;
  total_rows -= pruned_rows;
  page_serial_min = pruned->serial + 1;

  if (viewport == Viewport::pin && viewport_pin_row_offset) {
    if (*viewport_pin_row_offset < pruned_rows) {
      viewport = Viewport::top;
    } else {
      *viewport_pin_row_offset -= pruned_rows;
    }
  }
  pruned->pins.forEach([&](TrackedPinEntry& entry) { relink(entry, Pin{.node = first, .garbage = true}); });
  // The viewport pin now marks the new top row, a sound place for the
  // viewport; the list owns it and has no use for the flag.
  entryOf(viewport_pin).pin.garbage = false;
  return pruned;
}

PageList::Node* PageList::pruneFirst(const Page::Capacity& capacity) noexcept {
  // Counting the row about to be added, the rest must hold the active area.
  if (!firstIsHistory(1)) return nullptr;
  Node* pruned = unlinkFirst();
  if (blockSize(pruned->page) != blockSizeFor(capacity)) {
    releaseNode(pruned);
    return nullptr;
  }
  // Reuse the block in place: same node, same block, a fresh page.
  const std::span<std::byte> block{pruned->page.memory.data(), blockSize(pruned->page)};
  pruned->page = layOutPage({block, false}, capacity, 1);
  pruned->serial = page_serial++;
  linkLast(first, last, pruned);
  ++total_rows;
  return pruned;
}

Page PageList::layOutPage(const PageBlock& block, const Page::Capacity& capacity, std::uint16_t rows_in_use) noexcept {
  if (!block.zeroed) zeroWhatIsRead(block.memory, PageLayout::of(capacity), capacity.cols, rows_in_use);
  Page page = Page::init(capacity, block.memory);
  page.size.rows = rows_in_use;
  if (!block.zeroed) page.keepStaleRowsFrom(rows_in_use);
  return page;
}

void PageList::pruneToBudget(const Node* keep) noexcept { pruneWhileOver(maxSize(), keep, LargeBlock::keep); }

void PageList::pruneWhileOver(std::size_t limit, const Node* keep, LargeBlock large) noexcept {
  while (page_size > limit && first != keep && firstIsHistory(0)) releaseNode(unlinkFirst(), large);
}

}  // namespace nimbrel::terminal
