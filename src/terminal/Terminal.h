#pragma once

// A terminal: its screens, modes, tab stops, scroll margins, colours and
// the state the input and rendering side read. Stream handlers drive it;
// printing and scrolling act on the active screen.
//
// A terminal may be moved: its screens live in memory of their own.

#include <cstdint>
#include <string_view>

#include "base/Allocator.h"
#include "terminal/ColorSet.h"
#include "terminal/GridCoordinates.h"
#include "terminal/Modes.h"
#include "terminal/MouseShape.h"
#include "terminal/OwnedText.h"
#include "terminal/ScreenSet.h"
#include "terminal/Tabstops.h"

namespace nimbrel::terminal::osc {
struct SemanticPrompt;
}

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
    // The media every screen's kitty image storage reads besides direct
    // data; screens made later take the primary screen's.
    kitty::graphics::MediaSet image_media = {};
    // A budget every screen's kitty image storage shares with others, if
    // any; it must outlive the terminal.
    kitty::graphics::ImageBudget* image_budget = nullptr;
    // Whether each screen allocates page blocks ahead (Screen::Options).
    bool preheat_pages = true;
  };

  struct Flags {
    bool modify_other_keys_2 = false;
    MouseEvents mouse_event = MouseEvents::none;
    MouseFormat mouse_format = MouseFormat::x10;
    MouseShiftCapture mouse_shift_capture = MouseShiftCapture::null;
    bool colors_changed = false;  // a program changed the palette
    bool focused = true;
    bool redraw = false;  // everything needs drawing again, as after a screen switch
    bool password_input = false;  // the child reads a password; the surface sets it
    bool reverse_colors_changed = false;  // the reverse-colours mode was set or reset
  };

  // Whether the shell draws its prompt again after a resize, as its prompt
  // marks say.
  enum class PromptRedraw : std::uint8_t { redraws = 0, no_redraw = 1, last_line = 2 };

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

  // The window title; empty until a program sets one. OutOfMemory leaves
  // it empty.
  [[nodiscard]] Result<void> setTitle(std::string_view title) noexcept { return title_.set(title); }
  std::string_view title() const noexcept { return title_.view(); }

  // Resets the terminal as a new one (RIS, TerminalReset.cpp): only the
  // primary screen, the same screen on fresh pages with its tracked pins at
  // the top-left cell flagged as garbage, the cursor home, the modes back to
  // their defaults, tab stops every 8 columns, whole margins and the default
  // colours. The title and working directory stay. Never fails: without
  // memory for new pages the old ones are cleared instead, logged.
  void fullReset() noexcept;

  // -- Printing (TerminalPrint.cpp) --

  // Puts one code point on the active screen at the cursor: joins it to the
  // previous cell's grapheme cluster or gives it cells of its own, wraps at
  // the right margin, honours insert mode and the charsets, and moves the
  // cursor. OutOfMemory, OutOfSpace; the screen stays consistent.
  [[nodiscard]] Result<void> print(char32_t codepoint) noexcept;
  // Prints the code points at the start of `run`, each U+0020 to U+00FF
  // (TerminalPrintRun.cpp), exactly as print would, while they fit the rest
  // of the cursor's row and need nothing but plain cells: no wrap, insert
  // mode, charset translation, hyperlink or wide or grapheme cell to
  // overwrite. How many it printed; 0 when the next needs print itself.
  std::size_t printRun(std::span<const char32_t> run) noexcept;
  // Prints the code points at the start of `run` that are two cells wide
  // and start a cluster of their own (TerminalPrint.cpp), exactly as print
  // would, under printRun's conditions. How many it printed; 0 when the next
  // needs print itself.
  std::size_t printWideRun(std::span<const char32_t> run) noexcept;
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

  // Counts of 0 count as 1 in the cursor moves; every move and positioning
  // clears the pending wrap.

  // To the left margin; a cursor left of it with origin mode off goes to
  // column 0 instead (CR).
  void carriageReturn() noexcept;
  // Up to the top margin, or to row 0 from above it (CUU).
  void cursorUp(grid::Count count) noexcept;
  // Down to the bottom margin, or to the last row from below it (CUD).
  void cursorDown(grid::Count count) noexcept;
  // Left (CUB); with wraparound and a reverse-wrap mode on, on into the
  // row above: a soft-wrapped one only, or any within the margins for the
  // extended mode.
  void cursorLeft(grid::Count count) noexcept;
  // Right to the right margin, or to the last column from beyond it (CUF).
  void cursorRight(grid::Count count) noexcept;
  // To a row and column counted from 1, 0 meaning 1 (CUP), relative to and
  // bounded by the margins in origin mode.
  void setCursorPos(grid::Row row, grid::Column col) noexcept;
  // Up one row, scrolling the region down on its top row (RI). The pending
  // wrap stays.
  void reverseIndex() noexcept;
  // Scrolls the region down by `count` rows (SD); the cursor and its
  // pending wrap stay.
  void scrollDown(std::uint16_t count) noexcept;
  // The tab stop at the cursor's column set (HTS) or cleared; all stops back
  // to their defaults.
  void tabSet() noexcept;
  void tabClearCurrent() noexcept;
  void tabReset() noexcept;
  // The margins from 1-based values, 0 for the screen's edge (DECSTBM,
  // DECSLRM). Ignored unless the first lies before the second, and
  // left/right ignored without their mode; otherwise the cursor goes home.
  void setTopAndBottomMargin(std::uint16_t top, std::uint16_t bottom) noexcept;
  void setLeftAndRightMargin(std::uint16_t left, std::uint16_t right) noexcept;
  // CSI s without parameters: resets the left and right margins when their
  // mode is on, else saves the cursor.
  void saveCursorOrResetLeftRight() noexcept;

  // Line and character editing (TerminalLineOps.cpp).

  // Inserts `count` blank rows at the cursor within the region (IL): the
  // rows below move down and the region's bottom rows are lost. The cursor
  // goes to the left margin. Never fails: a page that cannot grow for a
  // row copy ends the operation early, logged.
  void insertLines(std::uint16_t count) noexcept;
  // Deletes `count` cells at the cursor up to the right margin (DCH).
  void deleteChars(std::uint16_t count) noexcept;
  // Blanks `count` cells from the cursor, regardless of margins (ECH).
  void eraseChars(std::uint16_t count) noexcept;
  // Fills the screen with "E" (DECALN), resetting margins and origin mode.
  // The errors of Screen::manualStyleUpdate, with nothing changed.
  [[nodiscard]] Result<void> decaln() noexcept;

  // The alternate screen modes (TerminalAltScreen.cpp).

  enum class AltScreenMode : std::uint16_t { legacy = 47, clear_on_exit = 1047, save_cursor_clear_on_enter = 1049 };
  // Enters or leaves the alternate screen as mode `kind` does. The errors
  // of selectScreen, with the screens unchanged.
  [[nodiscard]] Result<void> switchScreenMode(AltScreenMode kind, bool enabled) noexcept;
  // DECCOLM (TerminalColumnMode.cpp): only while mode enable_mode_3 is on,
  // 132 columns when enabled and 80 when not, at the same rows, then the
  // display erased and the cursor home; otherwise mode 132_column is cleared
  // and nothing else changes. The errors of resize.
  [[nodiscard]] Result<void> deccolm(bool enabled) noexcept;

  // -- Erasing and SGR on the cursor (TerminalErase.cpp) --

  using EraseDisplay = terminal::EraseDisplay;
  using EraseLine = terminal::EraseLine;

  // Erase in display (ED) on the active screen. `protected_` is the
  // selective form, which keeps protected cells; ISO protected mode keeps
  // them always. Never fails: what goes wrong is logged.
  void eraseDisplay(EraseDisplay mode, bool protected_) noexcept;
  // Erase in line (EL) on the cursor's row, protection as above.
  void eraseLine(EraseLine mode, bool protected_) noexcept;
  // Saves the active screen's cursor (DECSC), replacing what it saved before
  // (SavedCursor.cpp).
  void saveCursor() noexcept;
  // Brings back the active screen's saved cursor, or the defaults when none
  // was saved (DECRC). A saved style that cannot be registered again falls
  // back to the default style, logged.
  void restoreCursor() noexcept;

  // A complete erase cleared the screen.
  bool screen_clear_dirty = false;

  // Changes the grid (TerminalResize.cpp): tab stops for a new width, the
  // primary screen rewrapped when wraparound is on, the alternate one never,
  // and the scrolling region the whole screen. OutOfMemory; the size fields
  // then tell the primary screen's actual size, and an alternate screen
  // that could not follow it is dropped (made again when next selected).
  [[nodiscard]] Result<void> resize(std::uint16_t cols, std::uint16_t rows) noexcept;
  // What the shell redraws of its prompt after a resize.
  Screen::PromptRedraw shell_redraws_prompt = Screen::PromptRedraw::all;

  // -- Index, scrolling and line deletion (TerminalScroll.cpp) --

  // The cursor stands inside the scrolling region, margins included: line
  // insertion and deletion do nothing elsewhere.
  bool cursorInScrollingRegion() const noexcept;
  // Blanks the row at `at` between the left and right margins.
  void clearRowWithinMargins(const Pin& at) noexcept;
  // Moves the row at `source` into the row at `destination` within the
  // margins. The errors of a page that cannot grow for the copy.
  [[nodiscard]] Result<void> moveRowWithinMargins(Pin destination, Pin source) noexcept;

  // The vertical move of a line feed (IND): the cursor goes down one row,
  // and on the scrolling region's bottom row, within its margins, the region
  // scrolls up by one instead. The errors of Screen::cursorDownScroll;
  // rows moved before an error stay moved.
  [[nodiscard]] Result<void> index() noexcept;

  // -- Prompt marks (TerminalSemanticPrompt.cpp) --

  // Applies an OSC 133 mark: the cursor's kind of content, the row's prompt
  // mark, and the prompt options. The errors of the fresh line's index;
  // nothing else happens then.
  [[nodiscard]] Result<void> semanticPrompt(const osc::SemanticPrompt& command) noexcept;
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
  PromptRedraw prompt_redraw = PromptRedraw::redraws;
  std::uint16_t cols;
  std::uint16_t rows;
  // The size in pixels; 0 until the terminal's owner sets it.
  std::uint32_t width_px = 0;
  std::uint32_t height_px = 0;

 private:
  Terminal(Allocator& allocator, const Options& options, ScreenPtr primary, Tabstops tabstops) noexcept;

  // Printing at the cursor comes down to writing cells: the main display,
  // no pending wrap, no insert mode, no charset translation.
  bool printsPlainly() const noexcept;

  Allocator* allocator_;
  bool preheat_pages_;
  OwnedText pwd_;
  OwnedText title_{*allocator_};
};

}  // namespace nimbrel::terminal
