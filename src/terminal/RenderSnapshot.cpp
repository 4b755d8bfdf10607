/*
 * Copies what a terminal's viewport shows into rows, cursor, colors and selection that can be read
 * without going back to the terminal's pages. update() chooses between a full and a partial copy,
 * walks the viewport from the top, passes changed rows to copyRow() and then has updateSelection()
 * work out each row's selected columns. applyHighlights() finds its rows by the pins update()
 * stored, so it has to come after the update it belongs to. Dirty marks are moved along the way:
 * the terminal's are cleared while the snapshot's are raised.
 */
#include "terminal/RenderSnapshot.h"

#include <algorithm>

#include "terminal/Page.h"
#include "terminal/PageList.h"
#include "terminal/RowIterator.h"
#include "terminal/Screen.h"
#include "terminal/Terminal.h"

namespace nimbrel::terminal {

// The page's serial is kept beside the node pointer, so comparisons also notice when the same
// address carries another serial.
RenderSnapshot::RememberedPin RenderSnapshot::RememberedPin::of(const Pin& pin) noexcept {
  return {.node = pin.node, .serial = pin.node->serial, .y = pin.y, .x = pin.x};
}

// The arrays are handed the allocator on each call, so a row is released before it is destroyed,
// as the destructor and resizeRows() do.
void RenderSnapshot::SnapshotRow::release(Allocator& allocator) noexcept {
  cells.release(allocator);
  styles.release(allocator);
  graphemes.release(allocator);
  codepoints.release(allocator);
  highlights.release(allocator);
}

RenderSnapshot::RenderSnapshot(Allocator& allocator) noexcept
    : allocator_(allocator), row_list_(StdAllocator<SnapshotRow>(allocator)) {}

RenderSnapshot::~RenderSnapshot() {
  for (SnapshotRow& row : row_list_) row.release(allocator_);
}

namespace {

bool anyRedrawFlag(const Terminal& terminal, const Screen& screen) noexcept {
  const Terminal::Flags& flags = terminal.flags;
  return flags.redraw || flags.colors_changed || flags.reverse_colors_changed || screen.dirty || screen.selection_dirty;
}

// Must cover the same flags as anyRedrawFlag(): one left set would make every later update a full
// one.
void clearRedrawFlags(Terminal& terminal, Screen& screen) noexcept {
  terminal.flags.redraw = false;
  terminal.flags.colors_changed = false;
  terminal.flags.reverse_colors_changed = false;
  screen.dirty = false;
  screen.selection_dirty = false;
}

}  // namespace

Result<void> RenderSnapshot::update(Terminal& terminal) noexcept {
  Screen& screen = terminal.screen();
  PageList& pages = screen.pages;
  const Pin top = pages.topLeftPin(point::Tag::viewport);
  const RememberedPin viewport = RememberedPin::of(top);
  // A moved viewport needs a full copy even if no row is marked: after scrolling by one, each y
  // shows another line, though no text changed.
  const bool full = built_from_ != screen.serial || anyRedrawFlag(terminal, screen) || rows != screen.rows() ||
                    cols != screen.cols() || (viewport_pin && *viewport_pin != viewport);
  // Until this update succeeds, the next one copies everything: rows after
  // a failure were not copied and their terminal marks are still set, but
  // the redraw flags and the viewport would no longer say so.
  if (full) built_from_.reset();

  rows = screen.rows();
  cols = screen.cols();
  viewport_pin = viewport;

  const Screen::Cursor& source_cursor = screen.cursor;
  cursor.x = source_cursor.x;
  cursor.y = source_cursor.y;
  cursor.cell = *source_cursor.page_cell;
  cursor.style = source_cursor.style;
  cursor.shape = source_cursor.shape;
  cursor.password_input = terminal.flags.password_input;
  cursor.visible = terminal.modes.get(Mode::cursor_visible);
  cursor.blinking = terminal.modes.get(Mode::cursor_blinking);
  // Stays empty if the walk below does not meet the cursor's row, as when the viewport is scrolled
  // away from it.
  cursor.viewport.reset();

  const ColorSet& source_colors = terminal.colors;
  colors.cursor = source_colors.cursor.override_value.has_value() ? source_colors.cursor.override_value
                                                                  : source_colors.cursor.default_value;
  colors.palette = source_colors.palette;
  const auto chosen = [](const DynamicColor& color) {
    return color.override_value.has_value() ? color.override_value : color.default_value;
  };
  // The pair is replaced only when both colors are known; otherwise the previous pair stays, and
  // reversing never swaps in a missing color.
  if (const auto background = chosen(source_colors.background), foreground = chosen(source_colors.foreground);
      background && foreground) {
    const bool reverse = terminal.modes.get(Mode::reverse_colors);
    colors.background = reverse ? *foreground : *background;
    colors.foreground = reverse ? *background : *foreground;
  }

  TRY(resizeRows(rows));

  const Pin& cursor_pin = *source_cursor.pin;
  bool rebuilt_any = false;
  PageListNode* dirty_page = nullptr;  // a page whose whole-page mark is being consumed
  RowIterator walk =
      pages.rowIteratorBetween(PageIterator::Direction::down, {point::Tag::viewport, 0, 0}, std::nullopt);
  for (std::uint16_t y = 0; y < rows; ++y) {
    const std::optional<Pin> pin = walk.next();
    if (!pin) break;
    Page& page = pin->node->page;
    // A page's mark stands for all its rows, so it is cleared only once the walk has left the
    // page. Clearing it at the first row would make the page's next rows look unchanged.
    if (dirty_page != nullptr && dirty_page != pin->node) {
      dirty_page->page.dirty = false;
      dirty_page = nullptr;
    }
    // Matched by page and row, because cursor.y does not count from the top of a scrolled
    // viewport. With a wide character starting in column 4 and the cursor at 5, cells[4] is wide,
    // so the cursor is on its tail.
    if (!cursor.viewport && cursor_pin.node == pin->node && cursor_pin.y == pin->y) {
      const auto cells = page.getCells(page.getRow(pin->y));
      const bool wide_tail = cursor.x > 0 && cells[cursor.x - 1].wide() == Cell::Wide::wide;
      cursor.viewport = Cursor::Place{.x = cursor.x, .y = y, .wide_tail = wide_tail};
    }
    SnapshotRow& row = row_list_[y];
    // Stored before the skip below, so rows that are not copied again also have a current pin.
    row.pin = RememberedPin::of(*pin);
    if (!full && !page.dirty && !page.getRow(pin->y).dirty()) continue;
    if (page.dirty) dirty_page = pin->node;
    TRY(copyRow(row, *pin));
    rebuilt_any = true;
  }
  // The loop clears a mark on reaching another page, which never happens for the last page walked.
  if (dirty_page != nullptr) dirty_page->page.dirty = false;

  // Has to follow the loop, since copyRow() resets the selection of the rows it copies.
  updateSelection(screen, top, full, rebuilt_any);

  if (full) {
    dirty = Dirty::full;
    // Set only on success, which lets the next update be partial again.
    built_from_ = screen.serial;
  } else if (rebuilt_any && dirty == Dirty::clean) {
    dirty = Dirty::partial;
  }
  clearRedrawFlags(terminal, screen);
  return {};
}

void RenderSnapshot::updateSelection(const Screen& screen, const Pin& top, bool full, bool rebuilt_any) noexcept {
  const PageList& pages = screen.pages;
  std::optional<SelectionCorners> corners;
  if (const auto& source = screen.selection(); source) {
    const Pin top_left = source->topLeft(pages.first);
    const Pin bottom_right = source->bottomRight(pages.first);
    const auto top_left_point = pages.pointFromPin(point::Tag::screen, top_left);
    const auto bottom_right_point = pages.pointFromPin(point::Tag::screen, bottom_right);
    if (top_left_point && bottom_right_point) {
      corners = SelectionCorners{.top_left = RememberedPin::of(top_left),
                                 .bottom_right = RememberedPin::of(bottom_right),
                                 .top_left_point = *top_left_point,
                                 .bottom_right_point = *bottom_right_point,
                                 .rectangle = source->rectangle};
    }
  }
  const bool recomputed = full || corners != selection;
  selection = corners;
  if (!recomputed && !rebuilt_any) return;
  // Corners are in screen coordinates: with the viewport's top at screen row 100, snapshot row 3
  // is tested as row 103.
  const std::uint32_t top_y = pages.pointFromPin(point::Tag::screen, top)->y;
  for (std::size_t y = 0; y < row_list_.size(); ++y) {
    row_list_[y].selection = selection ? rowSelection(selection->rectangle, selection->top_left_point,
                                                      selection->bottom_right_point, top_y + std::uint32_t(y), cols)
                                       : std::nullopt;
  }
}

Result<void> RenderSnapshot::applyHighlights(std::uint8_t tag, std::span<const PageHighlight> highlights) noexcept {
  // Without the check, zero columns would wrap around to 65535.
  const std::uint16_t last_column = cols == 0 ? 0 : std::uint16_t(cols - 1);
  bool added = false;
  for (SnapshotRow& row : row_list_) {
    for (const PageHighlight& highlight : highlights) {
      for (std::size_t i = 0; i < highlight.chunks.size(); ++i) {
        const HighlightChunk& chunk = highlight.chunks[i];
        if (chunk.node != row.pin.node || chunk.serial != row.pin.serial || row.pin.y < chunk.first_row ||
            row.pin.y >= chunk.end_row) {
          continue;
        }
        // Only the highlight's very first and last rows are cut short. With 80 columns, start 10,
        // end 5 and chunks of rows 22 to 23 and 0 to 1, the four rows get 10-79, 0-79, 0-79 and
        // 0-5.
        const bool starts = i == 0 && row.pin.y == chunk.first_row;
        const bool ends = i + 1 == highlight.chunks.size() && row.pin.y + 1 == chunk.end_row;
        TRY(row.highlights.append(allocator_, Highlight{.start = starts ? highlight.start_column : std::uint16_t(0),
                                                        .end = ends ? highlight.end_column : last_column,
                                                        .tag = tag}));
        row.dirty = true;
        added = true;
      }
    }
  }
  if (added && dirty == Dirty::clean) dirty = Dirty::partial;
  return {};
}

// Both columns are inclusive. From column 10 of row 2 to column 4 of row 5, with 80 columns, row 2
// gives 10-79, rows 3 and 4 give 0-79 and row 5 gives 0-4; a rectangle gives the corners' columns
// on every row.
std::optional<RenderSnapshot::ColumnRange> RenderSnapshot::rowSelection(bool rectangle, point::Point top_left,
                                                                        point::Point bottom_right, std::uint32_t row,
                                                                        std::uint16_t cols) noexcept {
  if (row < top_left.y || row > bottom_right.y || cols == 0) return std::nullopt;
  if (rectangle) return ColumnRange{top_left.x, bottom_right.x};
  const std::uint16_t last = std::uint16_t(cols - 1);
  const bool first_row = row == top_left.y;
  const bool last_row = row == bottom_right.y;
  return ColumnRange{first_row ? top_left.x : std::uint16_t(0), last_row ? bottom_right.x : last};
}

Result<void> RenderSnapshot::resizeRows(std::uint16_t count) noexcept {
  for (std::size_t y = count; y < row_list_.size(); ++y) row_list_[y].release(allocator_);
  if (count < row_list_.size()) {
    row_list_.erase(row_list_.begin() + count, row_list_.end());
    return {};
  }
  return catchOutOfMemory([&] { row_list_.resize(count); });
}

Result<void> RenderSnapshot::copyRow(SnapshotRow& row, const Pin& pin) noexcept {
  Page& page = pin.node->page;
  Row& source = page.getRow(pin.y);
  const auto cells = page.getCells(source);
  row.raw = source;
  row.raw.setDirty(false);  // the terminal's mark, consumed here
  row.dirty = true;
  row.selection.reset();
  row.highlights.clear();
  row.cells.clear();
  row.styles.clear();
  row.graphemes.clear();
  row.codepoints.clear();
  // A failure leaves the row empty rather than half copied.
  const auto copy = [&]() -> Result<void> {
    // All three arrays get their full length first, so index x is valid in each and cells without
    // a style or grapheme keep the defaults.
    TRY(row.cells.append(allocator_, Cell{}, cells.size()));
    TRY(row.styles.append(allocator_, Style{}, cells.size()));
    TRY(row.graphemes.append(allocator_, GraphemeSlice{}, cells.size()));
    std::ranges::copy(cells, row.cells.begin());
    for (std::size_t x = 0; x < cells.size(); ++x) {
      const Cell& cell = cells[x];
      if (cell.styleId() != 0) row.styles[x] = page.styles.get(page.memory.data(), cell.styleId());
      switch (cell.contentTag()) {
        case Cell::ContentTag::codepoint:
          break;
        case Cell::ContentTag::codepoint_grapheme:
          if (const auto extra = page.lookupGrapheme(cell); extra) {
            // An offset and a length, which stay valid when codepoints grows: a first cell with
            // two extra codepoints gets {0, 2}, the next with one gets {2, 1}.
            row.graphemes[x] = {std::uint32_t(row.codepoints.size()), std::uint32_t(extra->size())};
            for (const char32_t codepoint : *extra) TRY(row.codepoints.append(allocator_, codepoint));
          }
          break;
        case Cell::ContentTag::bg_color_palette:
          // Comes after the style lookup, so the cell's own background replaces the style's.
          row.styles[x].bg_color = Style::Color::fromPalette(cell.colorPalette());
          break;
        case Cell::ContentTag::bg_color_rgb:
          row.styles[x].bg_color = Style::Color::fromRgb(cell.colorRgb());
          break;
      }
    }
    return {};
  };
  if (auto copied = copy(); !copied) {
    row.cells.clear();
    row.styles.clear();
    row.graphemes.clear();
    row.codepoints.clear();
    return copied;
  }
  // Cleared last, so a row whose copy failed stays marked for the next update.
  source.setDirty(false);
  return {};
}

}  // namespace nimbrel::terminal
