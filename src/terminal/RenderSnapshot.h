#pragma once

// The renderer's copy of the visible screen. It is refreshed once per frame
// while the terminal lock is held; everything after that (highlights, the
// cell rebuild) reads the copy without the lock. Only changed rows are copied
// again.
//
// Pins kept here are remembered, never followed: between two updates a page
// may be freed and its node reused for another page, so a remembered pin is
// its node's address together with the serial the page had, and only pins
// taken afresh under the lock are read through.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "base/StdAllocator.h"
#include "terminal/Cell.h"
#include "terminal/ColorSet.h"
#include "terminal/CursorShape.h"
#include "terminal/Pin.h"
#include "terminal/Point.h"
#include "terminal/Row.h"
#include "terminal/Style.h"

namespace nimbrel::terminal {

class Screen;
class Terminal;

class RenderSnapshot {
 public:
  enum class Dirty : std::uint8_t { clean, partial, full };

  // Columns from `start` to `end`, both included.
  struct ColumnRange {
    std::uint16_t start = 0;
    std::uint16_t end = 0;
    constexpr bool operator==(const ColumnRange&) const = default;
  };

  struct Highlight {
    std::uint16_t start = 0;
    std::uint16_t end = 0;
    std::uint8_t tag = 0;  // 0 a search match, 1 the selected one
    constexpr bool operator==(const Highlight&) const = default;
  };

  // A pin as it was at an update: where it pointed and the serial its page
  // had then. Only compared, never followed.
  struct RememberedPin {
    const void* node = nullptr;
    std::uint64_t serial = 0;
    std::uint16_t y = 0;
    std::uint16_t x = 0;
    static RememberedPin of(const Pin& pin) noexcept;
    constexpr bool operator==(const RememberedPin&) const = default;
  };

  // The extra code points of a grapheme cell: `count` of the row's code
  // points from `offset` on.
  struct GraphemeSlice {
    std::uint32_t offset = 0;
    std::uint32_t count = 0;
  };

  struct SnapshotRow {
    RememberedPin pin;
    Row raw;
    GrowableArray<Cell> cells;
    // One per cell: its style, the default where it has none; a cell whose
    // content is a background colour gets a style of that background.
    GrowableArray<Style> styles;
    GrowableArray<GraphemeSlice> graphemes;  // one per cell
    GrowableArray<char32_t> codepoints;
    std::optional<ColumnRange> selection;
    GrowableArray<Highlight> highlights;
    bool dirty = true;

    std::span<const char32_t> grapheme(std::size_t x) const noexcept {
      const GraphemeSlice slice = graphemes[x];
      return codepoints.items().subspan(slice.offset, slice.count);
    }
    void release(Allocator& allocator) noexcept;
  };

  struct Cursor {
    std::uint16_t x = 0;
    std::uint32_t y = 0;  // row of the active area
    Cell cell;
    Style style;
    CursorShape shape = CursorShape::block;
    bool password_input = false;
    bool visible = true;
    bool blinking = false;
    // Where the cursor shows in the viewport, when it does.
    struct Place {
      std::uint16_t x = 0;
      std::uint16_t y = 0;
      bool wide_tail = false;  // it sits on the tail of a wide character
      constexpr bool operator==(const Place&) const = default;
    };
    std::optional<Place> viewport;
  };

  struct Colors {
    Rgb background{};
    Rgb foreground{};
    std::optional<Rgb> cursor;
    Palette palette{};
  };

  struct SelectionCorners {
    RememberedPin top_left;
    RememberedPin bottom_right;
    point::Point top_left_point;  // screen points
    point::Point bottom_right_point;
    bool rectangle = false;
    constexpr bool operator==(const SelectionCorners&) const = default;
  };

  // Rows [first_row, end_row) of a page, named by its node and serial as a
  // search found them; a page gone since is never taken for its successor.
  struct HighlightChunk {
    const void* node = nullptr;
    std::uint64_t serial = 0;
    std::uint16_t first_row = 0;
    std::uint16_t end_row = 0;
  };
  // A range of text over one or more chunks, from `start_column` of the
  // first chunk's first row to `end_column` of the last chunk's last row.
  struct PageHighlight {
    std::span<const HighlightChunk> chunks;
    std::uint16_t start_column = 0;
    std::uint16_t end_column = 0;
  };

  explicit RenderSnapshot(Allocator& allocator) noexcept;
  ~RenderSnapshot();
  RenderSnapshot(const RenderSnapshot&) = delete;
  RenderSnapshot& operator=(const RenderSnapshot&) = delete;

  // Copies what changed of the terminal's visible screen and clears the
  // terminal's change flags. Called with the terminal lock held.
  // OutOfMemory; rows copied before it stay copied and the snapshot stays
  // usable.
  [[nodiscard]] Result<void> update(Terminal& terminal) noexcept;

  // Adds the parts of `highlights` on the snapshot's rows to those rows,
  // with `tag`; the rows are drawn again. Runs without the terminal lock.
  // OutOfMemory; the highlights added before stay.
  [[nodiscard]] Result<void> applyHighlights(std::uint8_t tag, std::span<const PageHighlight> highlights) noexcept;

  // The columns of screen row `row` that a selection with these corners
  // (screen points) covers on a grid `cols` wide.
  static std::optional<ColumnRange> rowSelection(bool rectangle, point::Point top_left, point::Point bottom_right,
                                                 std::uint32_t row, std::uint16_t cols) noexcept;

  std::uint16_t rows = 0;
  std::uint16_t cols = 0;
  std::optional<RememberedPin> viewport_pin;
  Cursor cursor;
  Colors colors;
  std::optional<SelectionCorners> selection;
  Dirty dirty = Dirty::full;
  std::span<SnapshotRow> rowList() noexcept { return row_list_; }
  std::span<const SnapshotRow> rowList() const noexcept { return row_list_; }

 private:
  [[nodiscard]] Result<void> resizeRows(std::uint16_t count) noexcept;
  [[nodiscard]] Result<void> copyRow(SnapshotRow& row, const Pin& pin) noexcept;
  // The selection's corners and every row's selected columns.
  void updateSelection(const Screen& screen, const Pin& top, bool full, bool rebuilt_any) noexcept;

  Allocator& allocator_;
  std::vector<SnapshotRow, StdAllocator<SnapshotRow>> row_list_;
  // The serial of the screen last fully copied.
  std::optional<std::uint64_t> built_from_;
};

}  // namespace nimbrel::terminal
