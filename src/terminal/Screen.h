#pragma once

// A screen: the page list of its content, scrollback included, and the
// cursor that printing and most control sequences act on.
//
// The cursor holds a tracked pin into the page list and, so that printing
// touches memory directly, pointers to its row and cell words. Its style and
// hyperlink are registered in the page it is in (ids are valid only inside
// one page): whenever the pin crosses into another page, the cursor gives up
// its references there and registers again in the new page, growing or
// splitting that page when its tables are full.
//
// The cached row and cell pointers dangle after anything that grows,
// splits, prunes, erases or reflows pages: such an edit of `pages` must be
// followed by cursorReload(). The screen remembers which page holds the
// cursor's references, so when an edit moved the pin into another page,
// the reload releases them where they were (if that page still exists) and
// registers them where the pin is. The screen is not movable: the cursor's
// pin belongs to its page list.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "base/Allocator.h"
#include "terminal/Charset.h"
#include "terminal/CursorHyperlink.h"
#include "terminal/CursorShape.h"
#include "terminal/EraseModes.h"
#include "terminal/GridCoordinates.h"
#include "terminal/KittyKeyboard.h"
#include "terminal/PageList.h"
#include "terminal/SavedCursor.h"
#include "terminal/Selection.h"
#include "terminal/SelectionString.h"
#include "terminal/sgr/Attribute.h"
#include "terminal/kitty/ImageStorage.h"
#include "terminal/sgr/Parser.h"

namespace nimbrel::terminal {

class Screen;

struct ScreenDeleter {
  Allocator* allocator = nullptr;
  void operator()(Screen* screen) const noexcept;
};
// A screen in memory of its own, from the allocator it was created with.
using ScreenPtr = std::unique_ptr<Screen, ScreenDeleter>;

class Screen {
 public:
  using Node = PageList::Node;
  using CapacityAdjustment = PageList::CapacityAdjustment;

  struct Options {
    std::uint16_t cols = 80;
    std::uint16_t rows = 24;
    // Bytes of page memory the scrollback may take; 0 keeps none.
    std::uint64_t scrollback_limit = 0;
    // For the screen's kitty image storage, in bytes.
    std::uint64_t image_storage_limit = 320'000'000;
    // A budget the image storage shares with others, if any.
    kitty::graphics::ImageBudget* image_budget = nullptr;
    // The transmission media its kitty image storage reads besides direct data.
    kitty::graphics::MediaSet image_media = {};
    // Page blocks allocated ahead for the first scrolling; a screen that is
    // one of many does without them.
    bool preheat_pages = true;
  };

  struct Cursor {
    std::uint16_t x = 0;  // column
    std::uint16_t y = 0;  // row of the active area
    // The cursor's cell in the page list. Move it only through the cursor
    // operations below, which keep everything else in step.
    TrackedPin pin;
    // The row and cell words at the pin.
    Row* page_row = nullptr;
    Cell* page_cell = nullptr;

    Style style;
    StyleSet::Id style_id = 0;  // in the cursor's page; 0 for the default style
    std::optional<CursorHyperlink> hyperlink;
    HyperlinkSet::Id hyperlink_id = 0;  // in the cursor's page; 0 for none

    // The last column was written: the next printed character wraps first.
    bool pending_wrap = false;
    // Cells written get the protected bit.
    bool protected_ = false;
    CursorShape shape = CursorShape::block;
    std::uint8_t semantic_content = 0;  // copied into every cell written
    // Reset semantic_content to 0 at the next line feed.
    bool semantic_content_clear_eol = false;
    CharsetState charset;
  };

  Screen(Allocator& allocator, const Options& options) noexcept;
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Fills the page list's pools (page blocks only with `preheat_pages`),
  // lays out the pages and puts the cursor at the top-left. OutOfMemory; the
  // screen is then only fit to be destroyed.
  [[nodiscard]] Result<void> init(bool preheat_pages) noexcept;
  // A screen in memory from `allocator`, initialised. OutOfMemory; nothing
  // is allocated for a grid that PageList::checkGridSize refuses.
  [[nodiscard]] static Result<ScreenPtr> create(Allocator& allocator, const Options& options) noexcept;

  std::uint16_t cols() const noexcept { return pages.cols; }
  std::uint16_t rows() const noexcept { return pages.rows; }

  // The node and page the cursor's pin is in.
  Node* cursorNode() const noexcept { return cursor.pin->node; }
  Page& cursorPage() const noexcept { return cursorNode()->page; }

  // --- Cursor moves (ScreenCursor.cpp). Moving the pin marks the old and the
  // new row dirty when the position changes, and re-registers the cursor's
  // style and hyperlink when it crosses into another page; a failed
  // re-registration is logged and leaves the default style or no hyperlink.

  // Down `n` rows, which must exist.
  void cursorDown(grid::Count n) noexcept;
  // To `row` and `col` of the active area.
  void cursorAbsolute(grid::Row row, grid::Column col) noexcept;
  // The pin one row down, `y` kept: after the active area scrolled by one
  // row. The row must exist.
  void cursorPinDown() noexcept;
  // To column `col` of the cursor's row, without marking anything dirty.
  void cursorToColumn(grid::Column col) noexcept;
  // The last cell of the row above the cursor's row, which must exist.
  Cell& cursorCellEndOfPrev() noexcept;
  // Re-derives x, y and the row and cell pointers from the pin, which moves
  // to the active area's top-left when it fell above the active area, and
  // registers the style again. Never fails.
  void cursorReload() noexcept;

  // --- Resize (ScreenResize.cpp).

  // What the shell redraws of its prompt after a resize, as its prompt
  // option `redraw` says: "1" everything, "0" nothing, "last" its last line.
  enum class PromptRedraw : std::uint8_t { all = 0, none = 1, last = 2 };

  // Changes the grid to `cols` × `rows`, rewrapping soft-wrapped rows with
  // `reflow`. With `prompt`, a prompt at the cursor that the shell redraws
  // is blanked first, so the reflow does not leave a stale copy of it. The
  // cursor, the saved cursor and their style and hyperlink follow.
  // OutOfMemory; the cursor's style and hyperlink are kept, but the page
  // list may have been resized in part.
  [[nodiscard]] Result<void> resize(std::uint16_t cols, std::uint16_t rows, bool reflow,
                                    std::optional<PromptRedraw> prompt) noexcept;

  // --- Style (ScreenStyle.cpp).

  // Registers `cursor.style` in the cursor's page and sets style_id, growing
  // or splitting the page when its style set is full. OutOfMemory;
  // OutOfSpace when the page can neither grow nor be split. style_id is 0
  // on failure.
  [[nodiscard]] Result<void> manualStyleUpdate() noexcept;

  // --- Hyperlinks (ScreenHyperlinks.cpp).

  // Gives the cursor a hyperlink registered in its page, with an implicit
  // id when none is given. OutOfMemory, OutOfSpace; the cursor then has no
  // hyperlink and the implicit id is not used up.
  [[nodiscard]] Result<void> startHyperlink(std::string_view uri,
                                            std::optional<std::string_view> explicit_id) noexcept;
  // One attempt, growing nothing. OutOfMemory; StringsOutOfMemory,
  // SetOutOfMemory and SetNeedsRehash tell the caller what to grow.
  [[nodiscard]] Result<void> startHyperlinkOnce(std::string_view uri, const HyperlinkId& id) noexcept;
  // Drops the cursor's hyperlink.
  void endHyperlink() noexcept;
  // Puts the cursor's hyperlink on the cursor's cell, growing the page when
  // its hyperlink map is full. The errors of increaseCapacity.
  [[nodiscard]] Result<void> cursorSetHyperlink() noexcept;

  // --- Page memory (ScreenCapacity.cpp).

  // PageList::increaseCapacity, and when `node` is the cursor's, the
  // cursor's style and hyperlink registered again in the new page and the
  // cursor reloaded. On error nothing changed.
  [[nodiscard]] Result<Node*> increaseCapacity(Node* node, std::optional<CapacityAdjustment> adjustment) noexcept;
  // Appends a code point to `cell` of the cursor's row, growing the page's
  // grapheme memory once when it is full. OutOfMemory, OutOfSpace.
  [[nodiscard]] Result<void> appendGrapheme(Cell& cell, char32_t codepoint) noexcept;

  // --- Cells (Screen.cpp).

  // What cleared cells become: empty, or the cursor style's background colour.
  Cell blankCell() const noexcept;
  // Clears `count` cells of `row` of `page` from `first` with all they hold.
  void clearCells(Page& page, Row& row, std::size_t first, std::size_t count) const noexcept;

  // -- Printing (ScreenPrint.cpp) --

  // The cell at column `x` of the cursor's row.
  Cell& cursorRowCell(std::uint16_t x) noexcept { return cursorPage().getCells(*cursor.page_row)[x]; }
  // `codepoint` through the charset the cursor prints with: that of a
  // pending single shift, which this uses up, else the one invoked into GL.
  char32_t translateCharset(char32_t codepoint) noexcept;
  // Writes the cursor's cell as printing does, untranslated: the code point,
  // the width kind, and the cursor's style, hyperlink, protection and
  // semantic content. A wide character whose other half it overwrites is
  // blanked. The cursor stays; a hyperlink that cannot be recorded is logged
  // and left off.
  void writeCell(char32_t codepoint, Cell::Wide wide) noexcept;
  // Writes the narrow cells of `codepoints` from the cursor on, as
  // writeCell would, while each cell written over holds no half of a wide
  // character, no extra code points and no hyperlink, and the cursor has no
  // hyperlink; the cursor stays. How many it wrote. The code points are
  // untranslated and within the row.
  std::size_t writePlainCells(std::span<const char32_t> codepoints) noexcept;
  // The same for code points two cells wide, each written as a wide cell
  // and its spacer tail; the code points fit within the row.
  std::size_t writeWideCells(std::span<const char32_t> codepoints) noexcept;
  // Moves the cells [first, last] of the cursor's row `by` columns right
  // with their graphemes and hyperlinks; the cells they land on are cleared
  // first, and the cells they leave are empty.
  void shiftCursorRowRight(std::uint16_t first, std::uint16_t last, std::uint16_t by) noexcept;

  // -- Cursor, tab-stop and margin operations (ScreenCursorOps.cpp) --

  // Before an edit of the cursor's row that begins or ends at the boundary
  // left of column `x` (0 to cols): clears a wide character, or a spacer
  // head, that the boundary would split, so both sides stay whole.
  void clearWideAtBoundary(std::uint16_t x) noexcept;

  // -- Erasing and SGR on the cursor (ScreenErase.cpp) --

  using SavedCursor = terminal::SavedCursor;

  // Changes the cursor's style by one SGR attribute and registers it. On
  // failure the cursor keeps its old style, or the default one when that
  // cannot be registered again either (logged); the first error.
  [[nodiscard]] Result<void> setAttribute(const sgr::Attribute& attribute) noexcept;
  // The attributes of one SGR sequence (its parameters and which of them a
  // colon follows), in order: the style ends as
  // setAttribute for each would leave it, but only that style is registered,
  // and not at all when it is the registered one already. When the
  // registration fails, the old style comes back and the attributes are set
  // one by one, each failure falling back as setAttribute's does and told to
  // `failed` when given.
  using AttributeFailed = void (*)(const sgr::Attribute& attribute, Error error) noexcept;
  void setAttributes(std::span<const std::uint16_t> params, SgrIterator::Separators separators,
                     AttributeFailed failed = nullptr) noexcept;
  // The rest of setAttributes once the attributes were applied to the
  // cursor's style in place, `old` being the style before.
  void registerAttributes(const Style& old, std::span<const std::uint16_t> params, SgrIterator::Separators separators,
                          AttributeFailed failed = nullptr) noexcept;
  // Sets and registers the cursor's style; when the registration fails, the
  // default style instead. The registration's error.
  [[nodiscard]] Result<void> setStyleOrDefault(const Style& style) noexcept;
  // Clears the pending wrap and the soft wrap of the cursor's row: the next
  // row is no longer its continuation and a spacer head at its end goes.
  void cursorResetWrap() noexcept;
  // Clears the rows from `start` to `end` (the end of the start's space when
  // none). `keep_protected` clears only the cells without protection and
  // keeps the rows' flags; otherwise the rows are blank with no flags.
  void clearRows(point::Point start, std::optional<point::Point> end, bool keep_protected) noexcept;
  // Clears the cells [first, end) of `row`, or with `keep_protected` only
  // the runs of them without protection.
  void clearCellRange(Page& page, Row& row, std::size_t first, std::size_t end, bool keep_protected) const noexcept;
  // Pushes the rows that show anything into the scrollback by adding blank
  // rows below them, no more than needed. OutOfMemory, after the rows added
  // so far. The cursor must be reloaded afterwards.
  [[nodiscard]] Result<void> scrollClear() noexcept;

  // -- The viewport (ScreenViewport.cpp) --

  using Scroll = std::variant<scroll::Top, scroll::Active, scroll::DeltaRow>;
  // Moves the page list's viewport and marks the screen for a redraw.
  void scroll(const Scroll& request) noexcept;

  // The cursor saved by the last save on this screen.
  std::optional<SavedCursor> saved_cursor;
  ProtectedMode protected_mode = ProtectedMode::off;
  KittyKeyboardFlags kitty_keyboard;

  // -- Index, scrolling and line deletion (ScreenScroll.cpp) --

  // Scrolls the active area from its top down to the cursor's row up by one
  // row, the cursor staying on its row, which becomes blank. With
  // scrollback the top row goes into it; without, it is gone. Rows below
  // the cursor stay where they are. OutOfMemory, OutOfSpace, and the errors
  // of Page::cloneRowFrom; rows moved before an error stay moved.
  [[nodiscard]] Result<void> cursorDownScroll() noexcept;
  // Erases row `y` of the active area and shifts the next `limit` rows up by
  // one, the row freed at the end of that run blank; a page that a row
  // moving into it does not fit grows. The cursor keeps its column and row.
  // The errors of increaseCapacity; rows moved before an error stay moved.
  [[nodiscard]] Result<void> eraseActiveRowBounded(std::uint16_t y, std::uint32_t limit) noexcept;
  // Copies the columns [first, end) of `src_row` of `source` into row `y` of
  // `node`'s page, growing that page until the copy fits. The node now
  // holding the row: a replacement when the page grew. The errors of
  // increaseCapacity; the row may then be copied in part.
  [[nodiscard]] Result<Node*> cloneRowGrowing(Node* node, std::uint16_t y, const Page& source, const Row& src_row,
                                              std::size_t first, std::size_t end) noexcept;

  // -- Selection (ScreenSelection.cpp, ScreenSelectionString.cpp, ScreenSelectLine.cpp, ScreenSelectWord.cpp) --

  // The selection, its ends tracked pins of the page list; none when nothing is selected.
  const std::optional<Selection>& selection() const noexcept { return selection_; }
  // Makes `selection` the screen's, with its ends tracked by the page list
  // unless they are the screen's tracked ends already, or selects nothing for
  // none; the selection is then dirty. OutOfMemory when the pins cannot be
  // had; the previous selection and its pins then stay.
  [[nodiscard]] Result<void> select(const std::optional<Selection>& selection) noexcept;
  // The plain text of a selection, soft-wrapped rows joined, in memory of
  // `allocator`; with a map asked for, also a copy of the text with one pin
  // per byte. OutOfMemory, with no map made.
  [[nodiscard]] Result<AllocatedText> selectionString(Allocator& allocator,
                                                      const SelectionStringOptions& options) const noexcept;

  struct SelectLineOptions {
    Pin pin;
    // Code points trimmed off both ends, besides cells without one; no
    // trimming when absent.
    std::optional<std::span<const char32_t>> whitespace;
    // The line ends where cells of another semantic content kind than the
    // pin's begin.
    bool semantic_prompt_boundary = false;
  };
  // The logical line around the pin, through soft wraps, as an untracked
  // selection; none when trimming leaves no cell.
  std::optional<Selection> selectLine(const SelectLineOptions& options) const noexcept;

  // The word under the pin as an untracked selection: the run of cells with
  // text around it that are all code points of `boundary` or all not,
  // following soft wraps and stopping at empty cells and hard line breaks.
  // None when the pin's cell has no text.
  std::optional<Selection> wordAt(const Pin& pin, std::span<const char32_t> boundary) const noexcept;
  // The word under the first cell with text met walking cell by cell from
  // `start` towards `end`, both included; none when there is no such cell.
  std::optional<Selection> nearestWordBetween(const Pin& start, const Pin& end,
                                              std::span<const char32_t> boundary) const noexcept;

  // The selection changed: the renderer draws it again.
  bool selection_dirty = false;

  // Something scrolled: the renderer redraws the whole screen.
  bool dirty = false;

  // What a click on a prompt's input line asks of the shell, as its
  // prompt marks say: nothing, click events, or cursor keys of one "cl" kind.
  enum class PromptClick : std::uint8_t { none, click_events, cl_line, cl_m, cl_v, cl_w };
  PromptClick prompt_click = PromptClick::none;
  // The arrow presses that carry the shell's cursor from the cursor's cell
  // to the clicked cell along the input of its command line, at most one of
  // them not 0: the input cells passed over on the way, up to the end of the
  // input for a click past it. None when the shell does not take arrow keys
  // for clicks or the cursor is not in its input (ScreenPromptArrows.cpp).
  struct ArrowMoves {
    std::uint64_t left = 0;
    std::uint64_t right = 0;
    constexpr bool operator==(const ArrowMoves&) const = default;
  };
  ArrowMoves promptArrowMoves(const Pin& click) const noexcept;
  // A prompt start was marked on this screen.
  bool semantic_prompt_seen = false;

  // Tells this screen from every other screen made in the process, also
  // from a later one at the same address: holders of pins on a screen find
  // out from it whether their screen still exists.
  const std::uint64_t serial = nextSerial();

  Allocator& allocator;
  PageList pages;
  Cursor cursor;
  bool no_scrollback;
  std::uint64_t image_storage_limit;
  // After the page list, so that the placements' pins go back before it.
  kitty::graphics::ImageStorage kitty_images;
  // The id the next hyperlink without an explicit one gets.
  std::uint32_t next_implicit_hyperlink_id = 0;

 private:
  friend std::optional<std::string> checkIntegrity(const Screen& screen);

  static std::uint64_t nextSerial() noexcept;

  // A page of the list: its node, and the serial that tells it from a later
  // page laid out in the same node. Only compared, never followed, until
  // found among the living nodes.
  struct PageIdentity {
    const Node* node = nullptr;
    std::uint64_t serial = 0;
  };
  // What the cursor registers in its page, taken off while it changes pages.
  struct Registration {
    std::optional<Style> style;
    std::optional<CursorHyperlink> hyperlink;
  };

  // ScreenCursor.cpp
  void cursorChangePin(const Pin& to) noexcept;
  void refreshCursorPointers() noexcept;
  bool hasRegistration() const noexcept { return cursor.style_id != 0 || cursor.hyperlink.has_value(); }
  bool registeredIn(const Node* node) const noexcept {
    return node == registered_in_.node && node->serial == registered_in_.serial;
  }
  // The page holding the cursor's references; null when it is gone.
  Page* registrationPage() const noexcept;
  void noteRegisteredHere() noexcept { registered_in_ = {cursorNode(), cursorNode()->serial}; }
  void releaseStyleReference() noexcept;
  void releaseHyperlinkReference() noexcept;
  [[nodiscard]] Registration takeRegistration() noexcept;
  void registerAgain(Registration taken) noexcept;
  // Moves the cursor's references into the pin's page when an edit of the
  // page list moved the pin away from them; whether it did.
  bool followPin() noexcept;

  // ScreenResize.cpp
  void blankPromptForRedraw(PromptRedraw redraw) noexcept;
  void restoreRegistration(Registration taken) noexcept;

  // ScreenCapacity.cpp
  [[nodiscard]] Result<void> growCursorPage(std::optional<CapacityAdjustment> adjustment) noexcept;
  void registerInReplacement() noexcept;

  // ScreenStyle.cpp
  [[nodiscard]] Result<void> addCursorStyle() noexcept;
  [[nodiscard]] Result<void> splitCursorPage() noexcept;

  // ScreenHyperlinks.cpp
  bool stringRoomFor(std::string_view text) noexcept;

  // The page holding style_id and hyperlink_id.
  PageIdentity registered_in_;

  // After the page list, so that they are untracked before it goes.
  std::optional<Selection> selection_;
  TrackedPin selection_start_;
  TrackedPin selection_end_;
};

}  // namespace nimbrel::terminal
