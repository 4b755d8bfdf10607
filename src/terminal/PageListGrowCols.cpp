// Widening every row of the list. A page laid out wide enough only shows
// more of its columns, which are blank; any other page is copied row by row
// into pages of the new width, its first rows filling what the page above
// has to spare.

#include <algorithm>

#include "platform/log/Log.h"
#include "terminal/PageIterator.h"
#include "terminal/PageList.h"
#include "terminal/PageListRowShift.h"

namespace nimbrel::terminal {

namespace {

using Node = PageList::Node;

// Whether the page can show `new_cols` columns as it is. A spacer head in
// the old last column wraps a wide character that would now fit, so the
// page is copied, which makes it a plain cell.
bool fitsWidth(const Page& page, std::uint16_t old_cols, std::uint16_t new_cols) {
  if (page.capacity.cols < new_cols) return false;
  for (std::uint16_t y = 0; y < page.size.rows; ++y) {
    if (page.getCells(page.getRow(y))[old_cols - 1u].wide() == Cell::Wide::spacer_head) return false;
  }
  return true;
}

// The page's memory budget spent on `cols` columns; when not even one row
// fits that, the page's rows in a block of their own.
Page::Capacity widened(const Page& page, std::uint16_t cols) {
  if (const Result<Page::Capacity> adjusted = page.capacity.adjust(cols)) return *adjusted;
  Page::Capacity capacity = page.capacity;
  capacity.cols = cols;
  capacity.rows = std::min(capacity.rows, page.size.rows);
  return capacity;
}

// Copies a whole row into a row of a wider page. cloneRowFrom keeps the
// destination's wrap and cont for a copy narrower than the destination,
// which suits part of a row, not a row moving whole.
Result<void> copyRow(Page& to, Row& dst, const Page& from, const Row& src) {
  TRY(to.cloneRowFrom(from, dst, src, 0, from.size.cols));
  dst.setWrap(src.wrap());
  dst.setCont(src.cont());
  return {};
}

// Appends the first rows of `from` to `to` while it has rows to spare; how
// many. A row that does not fit is left where it was, and so are the rest.
std::uint16_t appendRows(Page& to, const Page& from) {
  std::uint16_t moved = 0;
  while (moved < from.size.rows && to.size.rows < to.capacity.rows) {
    to.zeroRowIfStale(to.size.rows);
    Row& dst = to.getRow(to.size.rows);
    if (!copyRow(to, dst, from, from.getRow(moved))) {
      blankRow(to, dst);
      break;
    }
    ++to.size.rows;
    ++moved;
  }
  return moved;
}

// Serials increase from the first node to the last; a node that now follows
// a later one takes the next serial.
void keepSerialOrder(PageList& list, Node* node) {
  if (node->prev != nullptr && node->serial <= node->prev->serial) node->serial = list.page_serial++;
}

}  // namespace

Result<void> PageList::growCols(std::uint16_t new_cols) noexcept {
  const std::uint16_t old_cols = cols;
  cols = new_cols;
  PageIterator pages{.row = topLeftPin(point::Tag::screen), .limit = {}, .direction = PageIterator::Direction::down};
  // The iterator has stepped to the next node before a rebuild replaces this one.
  while (const std::optional<PageIterator::Chunk> chunk = pages.next()) {
    Node* node = chunk->node;
    if (fitsWidth(node->page, old_cols, new_cols)) {
      node->page.size.cols = new_cols;
      keepSerialOrder(*this, node);
    } else if (const Result<void> rebuilt = rebuildForCols(node); !rebuilt) {
      // Pages widened so far keep their layout and show the old width.
      cols = old_cols;
      for (Node* each = first; each != nullptr; each = each->next) {
        each->page.size.cols = old_cols;
        keepSerialOrder(*this, each);
      }
      return rebuilt;
    }
  }
  return {};
}

Result<void> PageList::rebuildForCols(Node* node) noexcept {
  const Page& page = node->page;
  Node* prev = node->prev;
  const std::uint16_t prev_rows = prev != nullptr ? prev->page.size.rows : 0;
  const std::uint16_t moved = prev != nullptr ? appendRows(prev->page, page) : 0;
  const Result<Chain> chain = copyIntoNewPages(page, moved, widened(page, cols));
  if (!chain) {
    if (moved > 0) {
      Page& prev_page = prev->page;
      for (std::uint16_t y = prev_rows; y < prev_rows + moved; ++y) blankRow(prev_page, prev_page.getRow(y));
      prev_page.size.rows = prev_rows;
    }
    return fail(chain.error());
  }

  // Only now, with every row copied, do the pins follow their rows.
  node->pins.forEach([&](TrackedPinEntry& entry) {
    Pin to = entry.pin;
    if (to.y < moved) {
      to.node = prev;
      to.y = std::uint16_t(to.y + prev_rows);
    } else {
      std::uint16_t first_row = moved;
      to.node = chain->first;
      while (to.y >= first_row + to.node->page.size.rows) {
        first_row = std::uint16_t(first_row + to.node->page.size.rows);
        to.node = to.node->next;
      }
      to.y = std::uint16_t(to.y - first_row);
    }
    relink(entry, to);
  });

  Node* after = node->next;
  if (chain->first != nullptr) {
    // The first copy keeps the page's place among the serials.
    chain->first->serial = node->serial;
    chain->first->prev = prev;
    chain->last->next = after;
    (prev != nullptr ? prev->next : first) = chain->first;
    (after != nullptr ? after->prev : last) = chain->last;
    for (Node* copy = chain->first; copy != after; copy = copy->next) keepSerialOrder(*this, copy);
  } else {
    (prev != nullptr ? prev->next : first) = after;
    (after != nullptr ? after->prev : last) = prev;
  }
  releaseNode(node);
  return {};
}

Result<PageList::Chain> PageList::copyIntoNewPages(const Page& page, std::uint16_t from_row,
                                                   const Page::Capacity& capacity) noexcept {
  Chain chain;
  Node* filling = nullptr;
  for (std::uint16_t y = from_row; y < page.size.rows;) {
    if (filling == nullptr || filling->page.size.rows == capacity.rows) {
      const Result<Node*> created = createNode(capacity);
      if (!created) {
        releaseChain(chain);
        return fail(created.error());
      }
      filling = *created;
      filling->page.size.rows = 0;
      page_size += blockSize(filling->page);
      linkLast(chain.first, chain.last, filling);
    }
    Page& to = filling->page;
    Row& dst = to.getRow(to.size.rows);
    if (const Result<void> copied = copyRow(to, dst, page, page.getRow(y)); !copied) {
      log(Level::warning, "page_list", "unexpected cloneRowFrom failure during resizeWithoutReflowGrowCols: {}",
          copied.error());
      blankRow(to, dst);
      // A page of its own cannot take the row either: give up on this page.
      if (to.size.rows == 0) {
        releaseChain(chain);
        return fail(Error::OutOfMemory);
      }
      // The row starts the next page.
      filling = nullptr;
      continue;
    }
    ++to.size.rows;
    ++y;
  }
  return chain;
}

}  // namespace nimbrel::terminal
