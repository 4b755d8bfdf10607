// Rewrapping the list at a new width. Every row is copied once, cell by
// cell, into new pages; soft-wrapped rows are joined and split again, hard
// line ends stay, and tracked pins follow their cells. Source pages go back
// as soon as their last row is copied.

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "terminal/PageList.h"

namespace nimbrel::terminal {

namespace {

using Node = PageList::Node;

// A source page's capacity spent on `cols` columns; when not even one row
// fits that, its capacity at the new width with at most `fallback_rows` rows.
Page::Capacity reflowCapacity(const Page& page, std::uint16_t cols, std::uint16_t fallback_rows) {
  if (const Result<Page::Capacity> adjusted = page.capacity.adjust(cols)) return *adjusted;
  Page::Capacity capacity = page.capacity;
  capacity.cols = cols;
  capacity.rows = std::max<std::uint16_t>(std::min(capacity.rows, fallback_rows), 1);
  return capacity;
}

constexpr std::uint16_t fallback_page_rows = 215;

bool isBlank(const Cell& cell) {
  const bool text_tag = cell.contentTag() == Cell::ContentTag::codepoint ||
                        cell.contentTag() == Cell::ContentTag::codepoint_grapheme;
  return text_tag && cell.codepoint() == 0 && cell.wide() == Cell::Wide::narrow;
}

// The columns a row takes: all of a soft-wrapped row, else up to its last
// cell that is not blank; a blank prompt row keeps one cell.
std::uint16_t rowLength(const Page& page, const Row& row) {
  if (row.wrap()) return page.size.cols;
  const std::span<const Cell> cells = page.getCells(row);
  for (std::size_t x = cells.size(); x > 0; --x) {
    if (!isBlank(cells[x - 1])) return std::uint16_t(x);
  }
  return row.semanticPrompt() != Row::SemanticPrompt::none ? 1 : 0;
}

bool hasColorTag(const Cell& cell) {
  return cell.contentTag() == Cell::ContentTag::bg_color_palette ||
         cell.contentTag() == Cell::ContentTag::bg_color_rgb;
}

// The table to grow for a failed cell copy; none to rebuild the tables as
// they are (a set that needs rehashing), or an error no growth mends.
Result<std::optional<PageList::CapacityAdjustment>> adjustmentFor(Error error, bool rebuilt_before) {
  using Adjustment = PageList::CapacityAdjustment;
  switch (error) {
    case Error::StyleSetNeedsRehash:
      if (!rebuilt_before) return std::nullopt;
      [[fallthrough]];
    case Error::StyleSetOutOfMemory:
      return Adjustment::styles;
    case Error::HyperlinkSetNeedsRehash:
      if (!rebuilt_before) return std::nullopt;
      [[fallthrough]];
    case Error::HyperlinkSetOutOfMemory:
    case Error::HyperlinkMapOutOfMemory:
      return Adjustment::hyperlink_bytes;
    case Error::GraphemeMapOutOfMemory:
    case Error::GraphemeAllocOutOfMemory:
      return Adjustment::grapheme_bytes;
    case Error::StringAllocOutOfMemory:
      return Adjustment::string_bytes;
    default:
      return fail(error);
  }
}

}  // namespace

// Where the next cell goes: a row of the last destination page.
struct PageList::ReflowCursor {
  Node* node = nullptr;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  bool pending_wrap = false;
  std::uint64_t new_rows = 0;   // hard line ends not yet written
  std::uint64_t rows_made = 1;  // destination rows so far
  Page::Capacity capacity;      // of new destination pages
  std::uint16_t source_x = 0;   // the next source column of the row being copied

  Page& page() const { return node->page; }
  Row& row() const { return node->page.getRow(y); }
  Cell& cell() const { return node->page.getCells(row())[x]; }
  bool lastColumn() const { return x + 1u == node->page.size.cols; }
};

Result<void> PageList::resize(const Resize& options) noexcept {
  viewport_pin_row_offset.reset();
  if (!options.reflow) return resizeWithoutReflow(options);

  const std::uint16_t new_cols = std::max<std::uint16_t>(options.cols.value_or(cols), 1);
  const std::uint16_t new_rows = std::max<std::uint16_t>(options.rows.value_or(rows), 1);
  TRY(checkGridSize(new_cols, new_rows));
  const std::size_t old_min_max_size = min_max_size;
  min_max_size = minMaxSize(new_cols, new_rows);

  // Wider grids reflow before their rows change, narrower ones after, unless
  // the grid between the two steps would pass the bound; the other order's
  // grid between is no larger than the old one or the new one.
  const bool reflow_first = new_cols > cols ? fitsGridBound(new_cols, rows) : !fitsGridBound(cols, new_rows);
  Result<void> resized;
  if (new_cols == cols) {
    resized = resizeWithoutReflow(options);
  } else if (reflow_first) {
    resized = resizeCols(new_cols, options.cursor);
    if (resized) resized = resizeWithoutReflow(options);
  } else {
    Resize rows_only = options;
    rows_only.cols = cols;
    resized = resizeWithoutReflow(rows_only);
    if (resized) resized = resizeCols(new_cols, options.cursor);
  }
  if (!resized) {
    min_max_size = old_min_max_size;
    return resized;
  }
  if (viewport == Viewport::pin && pointFromPin(point::Tag::active, *viewport_pin)) {
    viewport = Viewport::active;
  }
  return {};
}

std::uint64_t PageList::contRowsAbove(const Pin& pin) const noexcept {
  const Pin top = topLeftPin(point::Tag::active);
  std::uint64_t count = 0;
  for (Pin at = pin;;) {
    if (at.node->page.getRow(at.y).cont()) ++count;
    if (at.node == top.node && at.y == top.y) return count;
    const PinMove up = at.up(1);
    if (up.overflowed()) return count;
    at = up.pin;
  }
}

Result<void> PageList::resizeCols(std::uint16_t new_cols, std::optional<Resize::Cursor> cursor) noexcept {
  viewport_pin_row_offset.reset();
  const std::uint16_t old_cols = cols;

  TrackedPin cursor_pin;
  std::uint64_t cont_before = 0;
  std::uint64_t rows_below = 0;
  if (cursor) {
    if (const std::optional<Pin> at = pin({.tag = point::Tag::active, .x = cursor->x, .y = cursor->y})) {
      cont_before = contRowsAbove(*at);
      rows_below = rows - 1u - cursor->y;
      cursor_pin = TRY(trackPin(*at));
    }
  }

  const Page& first_source = first->page;
  ReflowCursor out;
  out.capacity = reflowCapacity(first_source, new_cols, first_source.size.rows);
  const Result<Node*> created = createNode(out.capacity);
  if (!created) return fail(created.error());
  cols = new_cols;
  Node* const destination = *created;
  destination->page.size.rows = 1;
  page_size += blockSize(destination->page);

  // Pages are not pruned while old and new pages both count against the
  // budget; the next growth prunes what the budget cannot hold.
  const std::size_t budget = std::exchange(explicit_max_size, std::numeric_limits<std::size_t>::max());
  Node* source = first;
  first = last = out.node = destination;

  Result<void> reflowed;
  while (source != nullptr && reflowed) {
    std::uint16_t y = 0;
    for (; y < source->page.size.rows; ++y) {
      if (reflowed = reflowRow(out, source, y); !reflowed) break;
    }
    if (!reflowed) {
      keepUnreflowed(out, source, y, out.source_x);
      break;
    }
    // Every pin was on a copied cell; none is left behind.
    source->pins.forEach([&](TrackedPinEntry& entry) { relink(entry, {.node = out.node, .y = out.y, .x = out.x}); });
    Node* next = source->next;
    releaseNode(source);
    source = next;
  }
  explicit_max_size = budget;
  if (!reflowed) {
    if (const Result<void> fitted = fitUnreflowed(source, old_cols); !fitted) reflowed = fitted;
  } else {
    total_rows = out.rows_made;
  }
  while (total_rows < rows) {
    if (const Result<Node*> grown = grow(); !grown) return fail(grown.error());
  }
  if (viewport == Viewport::pin && pointFromPin(point::Tag::active, *viewport_pin)) {
    viewport = Viewport::active;
    viewport_pin_row_offset.reset();
  }
  if (!reflowed) return reflowed;

  // The reflow drops trailing blank rows: give the cursor back the blank
  // rows it had below it, less those that new soft wraps above it took.
  if (cursor_pin) {
    if (const std::optional<point::Point> at = pointFromPin(point::Tag::active, *cursor_pin)) {
      const std::uint64_t cont_after = contRowsAbove(*cursor_pin);
      const std::uint64_t extra = cont_after > cont_before ? cont_after - cont_before : 0;
      const std::uint64_t want = rows_below > extra ? rows_below - extra : 0;
      for (std::uint64_t below = rows - 1u - at->y; below < want; ++below) {
        if (const Result<Node*> grown = grow(); !grown) return fail(grown.error());
      }
    }
  }
  return {};
}

Result<void> PageList::reflowRow(ReflowCursor& out, Node* node, std::uint16_t y) noexcept {
  const Page& source = node->page;
  const Row& row = source.getRow(y);
  out.source_x = 0;

  // A pin past the row's text (a cursor after a prompt) stays on the row,
  // within the width left on it.
  std::uint16_t length = rowLength(source, row);
  node->pins.forEach([&](TrackedPinEntry& entry) {
    if (entry.pin.y != y || entry.pin.x < length) return;
    entry.pin.x = std::min<std::uint16_t>(entry.pin.x, std::uint16_t(cols - 1u - out.x));
    length = std::max<std::uint16_t>(length, std::uint16_t(entry.pin.x + 1u));
  });

  if (length > 0) {
    out.capacity = reflowCapacity(source, cols, std::min(source.size.rows, fallback_page_rows));
    for (; out.new_rows > 0; --out.new_rows) TRY(advanceRow(out));
    out.row().setSemanticPrompt(row.semanticPrompt());

    const std::span<const Cell> cells = source.getCells(row);
    auto follow = [&](std::uint16_t x) {
      node->pins.forEach([&](TrackedPinEntry& entry) {
        if (entry.pin.y == y && entry.pin.x == x) relink(entry, {.node = out.node, .y = out.y, .x = out.x});
      });
    };
    while (out.source_x < length) {
      if (out.pending_wrap) {
        out.row().setWrap(true);
        TRY(advanceRow(out));
        out.row().setSemanticPrompt(row.semanticPrompt());
        out.row().setCont(true);
      }
      const std::uint16_t x = out.source_x;
      follow(x);
      const Cell& cell = cells[x];
      const bool text = !hasColorTag(cell);
      const Cell::Wide wide = text ? cell.wide() : Cell::Wide::narrow;
      const bool skipped = wide == Cell::Wide::spacer_head || (wide == Cell::Wide::spacer_tail && cols == 1);
      std::uint16_t step = 1;
      if (!skipped) {
        if (wide == Cell::Wide::wide && cols == 1) {
          out.cell() = Cell{};  // nothing of the character fits a one-column row
          step = 2;
        } else if (wide == Cell::Wide::wide && out.lastColumn()) {
          out.cell() = Cell{};
          out.cell().setWide(Cell::Wide::spacer_head);
          step = 0;
        } else if (text) {
          TRY(reflowCell(out, source, cell));
        } else {
          out.cell() = cell;
        }
        if (out.lastColumn()) {
          out.pending_wrap = true;
        } else {
          ++out.x;
        }
      }
      if (step == 2 && x + 1u < cells.size()) follow(std::uint16_t(x + 1u));
      out.source_x = std::uint16_t(x + step);
    }
  }
  if (!row.wrap()) ++out.new_rows;
  return {};
}

Result<void> PageList::reflowCell(ReflowCursor& out, const Page& source, const Cell& cell) noexcept {
  bool rebuilt = false;
  for (;;) {
    const Result<void> copied = out.page().cloneCellFrom(source, cell, out.row(), out.cell());
    if (copied) return {};
    // Give back what was stored, grow the full table and copy again.
    out.page().clearCells(out.row(), out.x, 1);
    const auto adjustment = TRY(adjustmentFor(copied.error(), rebuilt));
    rebuilt = !adjustment.has_value();
    const Result<Node*> grown = increaseCapacity(out.node, adjustment);
    if (grown) {
      out.node = *grown;
      continue;
    }
    if (grown.error() != Error::OutOfSpace) return fail(grown.error());
    if (out.y == 0) {
      log(Level::warning, "page_list", "reflowRow OutOfSpace on first row, discarding cell managed memory");
      Cell plain = cell;
      plain.setContentTag(Cell::ContentTag::codepoint);
      plain.setHyperlink(false);
      plain.setStyleId(0);
      out.cell() = plain;
      if (isKittyPlaceholder(plain)) out.row().setKittyPlaceholder(true);
      return {};
    }
    TRY(moveLastRowToNewPage(out));
  }
}

Result<void> PageList::newPage(ReflowCursor& out, const Page::Capacity& capacity) noexcept {
  Node* node = TRY(createNode(capacity));
  node->page.size.rows = 1;
  page_size += blockSize(node->page);
  Node* after = out.node;
  node->prev = after;
  node->next = after->next;
  (after->next != nullptr ? after->next->prev : last) = node;
  after->next = node;
  out.node = node;
  out.x = 0;
  out.y = 0;
  out.pending_wrap = false;
  return {};
}

Result<void> PageList::advanceRow(ReflowCursor& out) noexcept {
  if (out.y + 1u == out.page().capacity.rows) {
    TRY(newPage(out, out.capacity));
  } else {
    ++out.page().size.rows;
    ++out.y;
    out.x = 0;
    out.pending_wrap = false;
  }
  ++out.rows_made;
  return {};
}

Result<void> PageList::moveLastRowToNewPage(ReflowCursor& out) noexcept {
  Node* old = out.node;
  const std::uint16_t old_y = out.y;
  const std::uint16_t x = out.x;
  TRY(newPage(out, out.capacity));
  out.x = x;
  Page& from = old->page;
  Row& row = from.getRow(old_y);
  if (const Result<void> copied = out.page().cloneRowFrom(from, out.row(), row, 0, cols); !copied) {
    error_log::reflowMoveLastRowFailed(copied.error());
    log(Level::error, "page_list", "unexpected copy row failure");
    std::abort();
  }
  old->pins.forEach([&](TrackedPinEntry& entry) {
    if (entry.pin.y == old_y) relink(entry, {.node = out.node, .y = 0, .x = entry.pin.x});
  });
  // The row moved was below row 0, so the old page keeps rows.
  blankRow(from, row);
  --from.size.rows;
  return {};
}

void PageList::keepUnreflowed(ReflowCursor& out, Node* node, std::uint16_t y, std::uint16_t x) noexcept {
  Page& page = node->page;
  // The rows copied before go; the row being copied keeps what was not
  // copied yet and continues the destination's last row.
  for (std::uint16_t done = 0; done < y; ++done) blankRow(page, page.getRow(done));
  Row& row = page.getRow(y);
  // A wide character copied without its tail goes back to the rest whole.
  if (x > 0 && page.getCells(row)[x].wide() == Cell::Wide::spacer_tail) {
    --x;
    out.page().clearCells(out.row(), out.x - 1u, 1);
  }
  if (x > 0) {
    for (std::uint16_t from = x; from < page.size.cols; ++from) page.moveCells(row, from, row, from - x, 1);
    out.row().setWrap(true);
    row.setCont(true);
  }
  const std::span<Row> rows_in_use{&page.getRow(0), page.size.rows};
  std::ranges::rotate(rows_in_use, rows_in_use.begin() + y);
  page.size.rows = std::uint16_t(page.size.rows - y);
  node->pins.forEach([&](TrackedPinEntry& entry) {
    entry.pin.y = std::uint16_t(entry.pin.y - y);
    if (entry.pin.y == 0 && x > 0) entry.pin.x = std::uint16_t(entry.pin.x - x);
  });

  // The rest follows the reflowed rows, in serial order.
  std::uint64_t kept_rows = 0;
  node->prev = last;
  last->next = node;
  for (Node* each = node; each != nullptr; each = each->next) {
    each->serial = page_serial++;
    kept_rows += each->page.size.rows;
    last = each;
  }
  total_rows = out.rows_made + kept_rows;
}

Result<void> PageList::fitUnreflowed(Node* from, std::uint16_t old_cols) noexcept {
  if (cols < old_cols) {
    shrinkCols(cols);
    return {};
  }
  Result<void> fitted;
  for (Node* node = from; node != nullptr;) {
    Node* next = node->next;
    Page& page = node->page;
    bool fits = page.capacity.cols >= cols;
    for (std::uint16_t y = 0; fits && y < page.size.rows; ++y) {
      fits = page.getCells(page.getRow(y))[old_cols - 1u].wide() != Cell::Wide::spacer_head;
    }
    if (fits) {
      page.size.cols = cols;
    } else if (const Result<void> rebuilt = rebuildForCols(node); !rebuilt) {
      // No page to take this one's rows at the new width.
      log(Level::error, "page_list", "reflow out of memory: {} rows lost", page.size.rows);
      total_rows -= page.size.rows;
      for (std::uint16_t y = 0; y < page.size.rows; ++y) blankRow(page, page.getRow(y));
      destroyNode(node);
      fitted = rebuilt;
    }
    node = next;
  }
  return fitted;
}

}  // namespace nimbrel::terminal
