#pragma once

// A screen's content, scrollback included: a doubly linked list of pages, the
// oldest rows first. Nodes, standard-size page blocks and tracked pins come
// from pools of the list, and larger blocks given back are kept for new
// pages of their size (up to half the budget), so scrolling through a full
// scrollback reuses memory instead of allocating it. When the pages would outgrow the byte budget, the
// oldest page goes and its block is reused for the newest; whatever adds or
// grows a page then drops the oldest pages above the active area while the
// pages take more than the budget.
//
// The list is not movable: tracked pins and their handles point into it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "base/Allocator.h"
#include "base/Pool.h"
#include "terminal/PageBlockPool.h"
#include "terminal/PageIterator.h"
#include "terminal/PageListNode.h"
#include "terminal/Pin.h"
#include "terminal/Point.h"
#include "terminal/Scroll.h"
#include "terminal/SpareBlocks.h"
#include "terminal/TrackedPin.h"

namespace nimbrel::terminal {

class RowIterator;

class PageList {
 public:
  using Node = PageListNode;

  enum class Viewport : std::uint8_t {
    active,  // the active area
    top,     // the first rows of the list
    pin,     // the rows from the viewport pin down
  };

  // An empty list for a grid of `cols` × `rows` (both at least 1) that keeps
  // at most `explicit_max_size` bytes of pages, or the least that holds the
  // active area; init() lays out its first pages.
  PageList(Allocator& allocator, std::uint16_t cols, std::uint16_t rows, std::size_t explicit_max_size) noexcept;
  // Gives all its memory back. Handles of tracked pins must be gone before.
  ~PageList();
  PageList(const PageList&) = delete;
  PageList& operator=(const PageList&) = delete;

  // Lays out pages holding exactly `rows` empty rows and tracks the viewport
  // pin at the top. On OutOfMemory everything made is given back and the list
  // stays empty; a grid that checkGridSize refuses allocates nothing.
  [[nodiscard]] Result<void> init() noexcept;

  // Drops every row, scrollback included, for fresh pages holding `rows`
  // empty rows (PageListReset.cpp). The list lives on: its tracked pins
  // move to the first cell, flagged as garbage, and the viewport shows the
  // active area. On OutOfMemory the list is unchanged.
  [[nodiscard]] Result<void> reset() noexcept;

  // Appends one empty row. The new node when a page was added, null when the
  // last page had room. On OutOfMemory the list is unchanged, except that the
  // first page may have been pruned. A new page prunes the pages above the
  // active area that the budget cannot hold.
  [[nodiscard]] Result<Node*> grow() noexcept;

  // What becomes of a page block larger than the standard size when its
  // page goes: kept for a new page of its size, or freed.
  enum class LargeBlock : std::uint8_t { keep, free };

  // Gives an unlinked node, which no tracked pin points into, and its page
  // block back to the pools.
  void releaseNode(Node* node, LargeBlock large = LargeBlock::keep) noexcept;

  // Gives the memory of the oldest pages back while the pages take more
  // than `threshold` bytes, keeping at least one page and the rows of the
  // active area (PageListReclaim.cpp). Tracked pins of a page that goes
  // move to the new first page's top-left, flagged as garbage; standard
  // blocks go back to the pool, larger ones to the allocator. Returns the
  // bytes of page memory given back.
  std::size_t reclaimMemory(std::size_t threshold) noexcept;

  // Puts items on the pools' free lists ahead of use.
  [[nodiscard]] Result<void> preheat(std::size_t nodes, std::size_t pages, std::size_t pins) noexcept;

  // The capacity field that increaseCapacity doubles.
  enum class CapacityAdjustment : std::uint8_t { styles, grapheme_bytes, hyperlink_bytes, string_bytes };

  // Replaces `node` by a node whose page has the same content and the
  // adjusted capacity (the same capacity without an adjustment, to rebuild
  // its tables); tracked pins follow and the serial stays. Pages above the
  // active area and before the new node may be pruned to keep the budget.
  // OutOfSpace when the field or the page cannot grow, or the content cannot
  // be copied (logged); OutOfMemory. The list is unchanged then.
  [[nodiscard]] Result<Node*> increaseCapacity(Node* node, std::optional<CapacityAdjustment> adjustment) noexcept;

  // Moves the rows of `node` from `row` (not 0, below its row count) into a
  // new node of the same capacity, with the next serial, linked after it;
  // tracked pins follow. Pages above the active area and before the new
  // node, `node` among them, may be pruned to keep the budget.
  // OutOfMemory; OutOfSpace when a row does not fit the new page. The list is
  // unchanged on failure.
  [[nodiscard]] Result<Node*> split(Node* node, std::uint16_t row) noexcept;

  // Unlinks and releases a node that is not the only one. Its tracked pins
  // go to row 0, column 0 of the previous node, or of the next one when it
  // was first. The rows are not taken off total_rows: that is the caller's.
  void destroyNode(Node* node) noexcept;

  // Removes the rows from `start` to `end` (the end of the start's space
  // when none) from the list; later rows move up. An erase in the active
  // area grows the list back by as many rows, logging when it cannot.
  void eraseRows(point::Point start, std::optional<point::Point> end) noexcept;

  // The point of a pin in a coordinate space, counted from the space's
  // top-left and not bounded by its end; none when the pin lies above it.
  std::optional<point::Point> pointFromPin(point::Tag tag, const Pin& pin) const noexcept;

  // The corners of a coordinate space. The bottom-right pin is at the last
  // column; history has none when it is empty.
  Pin topLeftPin(point::Tag tag) const noexcept;
  std::optional<Pin> bottomRightPin(point::Tag tag) const noexcept;
  // The pin `point.y` rows below the top-left of the point's space; none when
  // the column is outside the grid or the list ends first.
  std::optional<Pin> pin(point::Point point) const noexcept;

  // The rows of the whole list, or of the rows from `top_left` to
  // `bottom_right` (to the end of the top-left's space when none), one at a
  // time in `direction` (RowIterator.cpp). Empty for a range with no pin
  // or whose end lies before its start.
  RowIterator rowIterator(PageIterator::Direction direction) const noexcept;
  RowIterator rowIteratorBetween(PageIterator::Direction direction, point::Point top_left,
                                 std::optional<point::Point> bottom_right) const noexcept;

  // Registers a pin of this list so that edits keep it in place.
  [[nodiscard]] Result<TrackedPin> trackPin(const Pin& pin) noexcept;
  // Stops following a tracked pin released from its handle and gives it back;
  // any other pin is left alone.
  void untrackPin(const Pin* pin) noexcept;
  // Moves a tracked pin of this list; the list goes on following it there.
  void moveTrackedPin(const Pin* tracked, const Pin& to) noexcept;

  // Row words hold 32-bit cell offsets, so a page's block, rounded to
  // 16 KiB, stays within 4 GiB.
  static constexpr std::uint64_t max_page_size = 0xFFFFC000;
  // The most page memory the active area may take: as much as one page can
  // span. Real grids take a few pages; a grid past this is refused up front
  // rather than left to exhaust the machine page by page.
  static constexpr std::uint64_t max_active_area_size = max_page_size;
  // The page memory of the pages that hold a `cols` × `rows` active area.
  static std::uint64_t activeAreaSize(std::uint16_t cols, std::uint16_t rows) noexcept;
  // Whether that stays within max_active_area_size.
  static bool fitsGridBound(std::uint16_t cols, std::uint16_t rows) noexcept;
  // OutOfMemory, logged, when it does not.
  [[nodiscard]] static Result<void> checkGridSize(std::uint16_t cols, std::uint16_t rows) noexcept;

  // A move of the viewport; a pin names the new top row.
  using Scroll = std::variant<scroll::Active, scroll::Top, scroll::Row, scroll::DeltaRow, scroll::DeltaPrompt, Pin>;
  // Moves the viewport (PageListScroll.cpp). Without scrollback it stays on
  // the active area.
  void scroll(const Scroll& request) noexcept;

  // A new grid size; an absent count stays as it is, and 0 counts as 1.
  struct Resize {
    struct Cursor {
      std::uint16_t x = 0;
      std::uint16_t y = 0;  // row of the active area
    };
    std::optional<std::uint16_t> cols = std::nullopt;
    std::optional<std::uint16_t> rows = std::nullopt;
    // The caller reflows the columns and has set min_max_size already.
    bool reflow = false;
    std::optional<Cursor> cursor = std::nullopt;
  };
  // Changes the grid without rewrapping any row (PageListResize.cpp): columns
  // are added to or cut from every row, rows added or taken at the bottom.
  // Columns change first, unless the old rows at the new width would pass
  // the bound. OutOfMemory, with min_max_size as before: from adding
  // columns, every row has the old width again (pages widened before stay
  // widened, rows taken before stay taken); from adding rows, the active
  // area has the rows added so far.
  [[nodiscard]] Result<void> resizeWithoutReflow(const Resize& options) noexcept;

  // Changes the grid (PageListReflow.cpp). With reflow, soft-wrapped rows
  // are joined and split again at the new width, in the order that keeps
  // the fewest columns: a wider grid is reflowed before its rows change, a
  // narrower one after, unless the grid between the two would pass the
  // bound. Without reflow this is resizeWithoutReflow. On failure
  // min_max_size is as before.
  [[nodiscard]] Result<void> resize(const Resize& options) noexcept;

  // Rewraps every row at `new_cols` columns; tracked pins follow their
  // cells, and the cursor (in the active area) keeps the blank rows it had
  // below it, less the soft wraps new above it. OutOfMemory: no row is lost
  // and nothing leaks; the rows not yet reflowed follow the reflowed ones at
  // the new width, cut or widened as without reflow.
  [[nodiscard]] Result<void> resizeCols(std::uint16_t new_cols, std::optional<Resize::Cursor> cursor) noexcept;

  // The least budget that keeps the active area of a `cols` × `rows` grid
  // whole: one standard page more than the pages it needs.
  static std::size_t minMaxSize(std::uint16_t cols, std::uint16_t rows) noexcept;
  // The capacity of a new page `cols` wide.
  static Page::Capacity pageCapacity(std::uint16_t cols) noexcept;
  // Output that would need more styles than this set holds on a standard
  // page gets pages of fewer rows with a set of this size instead: a lookup
  // in a set of tens of thousands of styles misses the core's cache nearly
  // every time, one in this set mostly hits it. The rows are chosen so that
  // the set ends about 7/8 full, so a history row takes no more memory.
  static constexpr std::uint16_t cached_styles = 16384;
  // The bytes of page memory a page holds: the standard page size for a
  // pooled block, else its own block's size.
  static std::size_t blockSize(const Page& page) noexcept;
  // The bytes of page memory a new page of `capacity` takes.
  static std::size_t blockSizeFor(const Page::Capacity& capacity) noexcept;

  // The byte budget of the pages.
  std::size_t maxSize() const noexcept { return std::max(explicit_max_size, min_max_size); }

  Node* first = nullptr;
  Node* last = nullptr;
  std::size_t page_size = 0;  // bytes of page memory held, see blockSize
  std::size_t explicit_max_size;
  std::size_t min_max_size;
  std::uint64_t total_rows = 0;  // rows in use over all pages
  std::uint16_t cols;
  std::uint16_t rows;  // of the active area
  Viewport viewport = Viewport::active;
  // Tracked for the list's whole life, whatever the viewport.
  const Pin* viewport_pin = nullptr;
  // The viewport pin's row counted from the list's first row, when known.
  std::optional<std::uint64_t> viewport_pin_row_offset;
  std::uint64_t page_serial = 0;      // the next serial to hand out
  std::uint64_t page_serial_min = 0;  // serials below it belonged to pruned pages

 private:
  friend class TrackedPin;

  // Nodes linked among themselves but not into the list.
  struct Chain {
    Node* first = nullptr;
    Node* last = nullptr;
  };

  [[nodiscard]] Result<Chain> initPages() noexcept;
  // Where a block larger than the standard size comes from: the allocator,
  // or first the blocks given back and kept. Pages that output adds or
  // grows take kept blocks: theirs come and go page after page as the
  // scrollback turns over, where a resize's come once.
  enum class BlockSource : std::uint8_t { allocator, spare_first };
  // A node with a fresh page of `capacity`, `rows_in_use` of its rows in use
  // (all when none), and the next serial.
  [[nodiscard]] Result<Node*> createNode(const Page::Capacity& capacity, BlockSource source = BlockSource::allocator,
                                         std::optional<std::uint16_t> rows_in_use = std::nullopt) noexcept;
  [[nodiscard]] Result<PageBlock> takePageMemory(std::size_t size, BlockSource source) noexcept;
  // A fresh page of `capacity` in `block`, its first `rows_in_use` rows in
  // use. Of a block that is not all zero, the cells of the other rows are
  // left for the page to zero row by row as it takes them into use
  // (PageListGrow.cpp).
  static Page layOutPage(const PageBlock& block, const Page::Capacity& capacity, std::uint16_t rows_in_use) noexcept;
  void givePageMemory(const Page& page, LargeBlock large) noexcept;
  // The bytes of larger blocks given back that the list keeps for new pages.
  std::size_t spareLimit() const noexcept { return maxSize() / 2; }
  static bool inPooledBlock(const Page& page) noexcept;
  void releaseChain(Chain chain) noexcept;

  // The capacity of a page appended below the last one: the standard one
  // for the width, with a style set as large as the last page needed (the
  // field's largest value at most), or as the last page's own while that
  // page used more than an eighth of it; likewise the last page's grapheme
  // memory while it used more than an eighth of that; all within half the
  // budget. Colourful or combining output thus pays for the doublings of
  // its tables once, not again on every page, and its pages keep one size,
  // reusing each other's blocks; plain output goes back to the standard
  // capacity after one page. Output of more styles than cached_styles per
  // standard page gets fewer rows instead of a larger set.
  Page::Capacity nextPageCapacity() const noexcept;
  static constexpr std::uint16_t max_styles = 0xFFFF;
  // `capacity` with a set of cached_styles and the rows whose styles fill
  // about 7/8 of it, when the last page's output, `used_ids` over its rows,
  // would need more on a standard page and `capacity` holds that set.
  Page::Capacity fewerRowsForManyStyles(const Page::Capacity& capacity, const Page::Capacity& standard,
                                        std::uint32_t used_ids) const noexcept;
  // Whether the first page lies wholly above the active area once
  // `rows_to_add` more rows are appended.
  bool firstIsHistory(std::uint64_t rows_to_add) const noexcept;
  // Unlinks the first page, which is not the only one; its tracked pins go
  // to the new first page's top-left, flagged as garbage.
  Node* unlinkFirst() noexcept;
  // Prunes the first page when the rest holds the active area. Returns its
  // node laid out afresh for `capacity` and appended when its block could be
  // reused; null otherwise.
  Node* pruneFirst(const Page::Capacity& capacity) noexcept;
  // Prunes pages above the active area, oldest first and up to `keep`, while
  // the pages take more than the budget.
  void pruneToBudget(const Node* keep) noexcept;
  // Likewise while the pages take more than `limit` bytes, up to `keep`
  // when there is one.
  void pruneWhileOver(std::size_t limit, const Node* keep, LargeBlock large) noexcept;
  static void linkLast(Node*& first, Node*& last, Node* node) noexcept;

  Pin viewportTopLeft() const noexcept;

  // Releases what the row's cells hold and leaves it as a page lays out a
  // row it does not use yet: zero cells, no flags.
  static void blankRow(Page& page, Page::Row& row) noexcept;
  void eraseRowsInPage(Node* node, std::uint16_t first, std::uint16_t end) noexcept;
  void resetOnlyPage() noexcept;
  void fixViewportAfterErase(std::uint64_t erased) noexcept;

  // PageListReflow.cpp
  struct ReflowCursor;
  [[nodiscard]] Result<void> reflowRow(ReflowCursor& cursor, Node* node, std::uint16_t y) noexcept;
  [[nodiscard]] Result<void> reflowCell(ReflowCursor& cursor, const Page& source, const Cell& cell) noexcept;
  [[nodiscard]] Result<void> newPage(ReflowCursor& cursor, const Page::Capacity& capacity) noexcept;
  [[nodiscard]] Result<void> advanceRow(ReflowCursor& cursor) noexcept;
  [[nodiscard]] Result<void> moveLastRowToNewPage(ReflowCursor& cursor) noexcept;
  void keepUnreflowed(ReflowCursor& cursor, Node* node, std::uint16_t y, std::uint16_t x) noexcept;
  [[nodiscard]] Result<void> fitUnreflowed(Node* from, std::uint16_t old_cols) noexcept;
  std::uint64_t contRowsAbove(const Pin& pin) const noexcept;

  // PageListResize.cpp, PageListGrowCols.cpp
  [[nodiscard]] Result<void> growCols(std::uint16_t new_cols) noexcept;
  [[nodiscard]] Result<void> rebuildForCols(Node* node) noexcept;
  [[nodiscard]] Result<Chain> copyIntoNewPages(const Page& page, std::uint16_t from_row,
                                               const Page::Capacity& capacity) noexcept;
  void shrinkCols(std::uint16_t new_cols) noexcept;
  [[nodiscard]] Result<void> growRows(std::uint16_t new_rows, const std::optional<Resize::Cursor>& cursor) noexcept;
  void shrinkRows(std::uint16_t new_rows) noexcept;

  static TrackedPinEntry& entryOf(const Pin* pin) noexcept;
  void relink(TrackedPinEntry& entry, const Pin& to) noexcept;
  void untrack(TrackedPinEntry& entry) noexcept;

  Allocator& allocator_;
  Pool node_pool_;
  PageBlockPool page_pool_;
  SpareBlocks spare_blocks_;
  Pool pin_pool_;
};

}  // namespace nimbrel::terminal
