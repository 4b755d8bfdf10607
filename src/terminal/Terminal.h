#pragma once

// A terminal: its screens, modes, tab stops, scroll margins, colours and
// the state the input and rendering side read. Stream handlers drive it;
// printing and scrolling act on the active screen.
//
// A terminal may be moved: its screens live in memory of their own.

#include <cstdint>
#include <string_view>

#include "Allocator.h"
#include "terminal/ColorSet.h"
#include "terminal/Modes.h"
#include "terminal/MouseShape.h"
#include "terminal/OwnedText.h"
#include "terminal/ScreenSet.h"
#include "terminal/Tabstops.h"

namespace nimbrel::terminal {

// The scroll margins, 0-based and inclusive.
struct ScrollingRegion {
  std::uint16_t top = 0;
  std::uint16_t bottom = 0;
  std::uint16_t left = 0;
  std::uint16_t right = 0;

  constexpr bool operator==(const ScrollingRegion&) const = default;
};

enum class MouseEvents : std::uint8_t { none, x10, normal, button, any };
enum class MouseFormat : std::uint8_t { x10, utf8, sgr, urxvt, sgr_pixels };
enum class MouseShiftCapture : std::uint8_t { null, false_, true_ };

class Terminal {
 public:
  struct Options {
    std::uint16_t cols = 80;
    std::uint16_t rows = 24;
    // Bytes of page memory the primary screen's scrollback may take.
    std::uint64_t scrollback_limit = 10'000'000;
    // Bytes of kitty images a screen may keep.
    std::uint64_t image_storage_limit = 320'000'000;
    ColorSet colors{};
    // The modes a new terminal starts with and a reset returns to.
    ModePacked default_modes = ModePacked::defaults();
  };

  struct Flags {
    bool modify_other_keys_2 = false;
    MouseEvents mouse_event = MouseEvents::none;
    MouseFormat mouse_format = MouseFormat::x10;
    MouseShiftCapture mouse_shift_capture = MouseShiftCapture::null;
    bool colors_changed = false;  // a program changed the palette
    bool focused = true;
    bool redraw = false;  // everything needs drawing again, as after a screen switch
  };

  // A terminal with its primary screen active and no alternate screen yet.
  // OutOfMemory.
  [[nodiscard]] static Result<Terminal> init(Allocator& allocator, const Options& options) noexcept;

  Terminal(Terminal&&) noexcept = default;
  Terminal& operator=(Terminal&&) noexcept = default;

  Screen& screen() const noexcept { return screens.active(); }

  // Makes the screen of `key` active, creating it on first use at the
  // terminal's size. The screen active before, or null when `key` was
  // already active. OutOfMemory leaves the active screen as it was.
  [[nodiscard]] Result<Screen*> selectScreen(ScreenKey key) noexcept;

  // The working directory a program reported.
  [[nodiscard]] Result<void> setPwd(std::string_view pwd) noexcept { return pwd_.set(pwd); }
  std::string_view pwd() const noexcept { return pwd_.view(); }

  // -- Printing (TerminalPrint.cpp) --

  // Puts one code point on the active screen at the cursor: joins it to the
  // previous cell's grapheme cluster or gives it cells of its own, wraps at
  // the right margin, honours insert mode and the charsets, and moves the
  // cursor. OutOfMemory, OutOfSpace; the screen stays consistent.
  [[nodiscard]] Result<void> print(char32_t codepoint) noexcept;
  // Writes the cursor's cell with `codepoint`, translated through the
  // charset; the cursor stays.
  void printCell(char32_t codepoint, Cell::Wide wide) noexcept;
  // Soft-wraps the cursor to the left margin of the next line, scrolling at
  // the bottom. The errors of index.
  [[nodiscard]] Result<void> printWrap() noexcept;
  // Inserts `count` blank cells at the cursor, shifting the rest of the row
  // within the margins to the right (ICH).
  void insertBlanks(std::uint16_t count) noexcept;
  // Prints a UTF-8 text, a line feed starting the next line
  // (TerminalPrintString.cpp). InvalidUtf8 before printing anything; the
  // errors of print and index, with what came before printed.
  [[nodiscard]] Result<void> printString(std::string_view text) noexcept;

  // Which display printing goes to (DECSASD).
  enum class StatusDisplay : std::uint8_t { main, status_line };

  // The last code point printed, for repeating it.
  std::optional<char32_t> previous_char;
  // While the status line is the active display, printing is ignored.
  StatusDisplay status_display = StatusDisplay::main;

  // -- Cursor, tab-stop and margin operations (TerminalCursorOps.cpp) --

  // -- Erasing and SGR on the cursor (TerminalErase.cpp) --

  // -- Index, scrolling and line deletion (TerminalScroll.cpp) --

  // The vertical move of a line feed (IND): the cursor goes down one row,
  // and on the scrolling region's bottom row, within its margins, the region
  // scrolls up by one instead. The errors of Screen::cursorDownScroll;
  // rows moved before an error stay moved.
  [[nodiscard]] Result<void> index() noexcept;
  // Scrolls the region up by `n` rows (SU); the cursor stays where it was.
  // The errors of Screen::cursorDownScroll.
  [[nodiscard]] Result<void> scrollUp(std::size_t n) noexcept;
  // Deletes `n` rows at the cursor within the region (DL): the rows below
  // move up and blank rows fill the region's bottom. The cursor goes to the
  // left margin. Never fails: a page that cannot grow for a row copy ends
  // the operation early, logged.
  void deleteLines(std::size_t n) noexcept;
  // Turns wide characters that the left or right margin would split into
  // empty cells, before a row shifts within the margins.
  void clearWideAtMargins(Page& page, Row& row) noexcept;

  ScreenSet screens;
  terminal::modes::ModeState modes;
  Tabstops tabstops;
  ScrollingRegion scrolling_region;
  ColorSet colors;
  Flags flags;
  MouseShape mouse_shape = MouseShape::text;
  std::uint16_t cols;
  std::uint16_t rows;

 private:
  Terminal(Allocator& allocator, const Options& options, ScreenPtr primary, Tabstops tabstops) noexcept;

  Allocator* allocator_;
  OwnedText pwd_;
};

}  // namespace nimbrel::terminal
