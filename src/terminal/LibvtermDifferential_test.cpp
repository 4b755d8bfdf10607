// The same operations on our terminal, called directly, and on libvterm, fed
// the escape sequences that name them; after every step the cells,
// attributes and cursor of both must agree. Runs at 80x24 and at 1000x60,
// where a page holds 47 rows and the active area spans pages.
//
// Where the two differ by intent, the generator leaves the operation out or
// the comparison relaxes, each listed below with its reason.
//
// LibvtermDifferentialBytes_test.cpp feeds both terminals the same random
// bytes instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "terminal/Terminal.h"
#include "terminal/TestLibvterm.h"

namespace nimbrel::terminal {
namespace {

using sgr::Attribute;
using Tag = Attribute::Tag;

enum class Kind : std::uint8_t {
  print,
  carriage_return,
  index,
  cursor_up,
  cursor_down,
  cursor_left,
  cursor_right,
  cursor_position,
  reverse_index,
  scroll_up,
  scroll_down,
  insert_lines,
  delete_lines,
  insert_blanks,
  delete_chars,
  erase_chars,
  erase_display,
  erase_line,
  top_bottom_margin,
  left_right_margin,
  save_cursor,
  restore_cursor,
  alt_screen,
  decaln,
  sgr,
  mode,
};

// One operation with up to two parameters; for print, a code point and how
// many times it is printed.
struct Step {
  Kind kind;
  std::uint32_t a = 0;
  std::uint32_t b = 0;
};

struct PrintedChar {
  char32_t codepoint;
  std::string_view utf8;
};
constexpr std::array printable{PrintedChar{U'a', "a"}, PrintedChar{U'Z', "Z"}, PrintedChar{U'7', "7"},
                               PrintedChar{U'#', "#"}, PrintedChar{U'é', "é"}, PrintedChar{U'中', "中"}};

struct SgrCase {
  std::string_view params;
  Attribute attribute;
};
// The SGR attributes libvterm keeps per cell. Faint, overline, invisible and
// the dotted and dashed underlines have no place in its cells, and an
// underline colour none: they are left out.
const std::array sgr_cases{
    SgrCase{"0", Attribute::plain(Tag::unset)},
    SgrCase{"1", Attribute::plain(Tag::bold)},
    SgrCase{"22", Attribute::plain(Tag::reset_bold)},
    SgrCase{"3", Attribute::plain(Tag::italic)},
    SgrCase{"23", Attribute::plain(Tag::reset_italic)},
    SgrCase{"4", Attribute::underlined(Style::Underline::single)},
    SgrCase{"4:2", Attribute::underlined(Style::Underline::double_)},
    SgrCase{"4:3", Attribute::underlined(Style::Underline::curly)},
    SgrCase{"24", Attribute::underlined(Style::Underline::none)},
    SgrCase{"5", Attribute::plain(Tag::blink)},
    SgrCase{"25", Attribute::plain(Tag::reset_blink)},
    SgrCase{"7", Attribute::plain(Tag::inverse)},
    SgrCase{"27", Attribute::plain(Tag::reset_inverse)},
    SgrCase{"9", Attribute::plain(Tag::strikethrough)},
    SgrCase{"29", Attribute::plain(Tag::reset_strikethrough)},
    SgrCase{"31", Attribute::withName(Tag::_8_fg, sgr::ColorName::red)},
    SgrCase{"44", Attribute::withName(Tag::_8_bg, sgr::ColorName::blue)},
    SgrCase{"96", Attribute::withName(Tag::_8_bright_fg, sgr::ColorName::bright_cyan)},
    SgrCase{"103", Attribute::withName(Tag::_8_bright_bg, sgr::ColorName::bright_yellow)},
    SgrCase{"38;5;200", Attribute::withPalette(Tag::_256_fg, 200)},
    SgrCase{"48;5;17", Attribute::withPalette(Tag::_256_bg, 17)},
    SgrCase{"38;2;1;2;3", Attribute::withRgb(Tag::direct_color_fg, {1, 2, 3})},
    SgrCase{"48;2;250;128;0", Attribute::withRgb(Tag::direct_color_bg, {250, 128, 0})},
    SgrCase{"39", Attribute::plain(Tag::reset_fg)},
    SgrCase{"49", Attribute::plain(Tag::reset_bg)},
};

struct ModeCase {
  Mode mode;
  bool on;
  std::string_view bytes;
};
// Turning the left and right margin mode off is left out: the margins it
// resets belong to the mode handler, which calls no operation here.
constexpr std::array mode_cases{
    ModeCase{Mode::wraparound, false, "\x1b[?7l"}, ModeCase{Mode::wraparound, true, "\x1b[?7h"},
    ModeCase{Mode::origin, true, "\x1b[?6h"},      ModeCase{Mode::origin, false, "\x1b[?6l"},
    ModeCase{Mode::insert, true, "\x1b[4h"},       ModeCase{Mode::insert, false, "\x1b[4l"},
    ModeCase{Mode::enable_left_and_right_margin, true, "\x1b[?69h"},
};

constexpr std::array alt_screen_modes{Terminal::AltScreenMode::legacy, Terminal::AltScreenMode::clear_on_exit,
                                      Terminal::AltScreenMode::save_cursor_clear_on_enter};

std::uint16_t count(std::uint32_t value) { return std::uint16_t(value); }

// What an operation is called, its bytes for libvterm, and the call on ours.
struct Operation {
  std::string_view name;
  std::string (*bytes)(const Step&);
  Result<void> (*apply)(Terminal&, const Step&);
};

std::string csi(std::string_view final_byte, std::uint32_t n) { return fmt::format("\x1b[{}{}", n, final_byte); }

Result<void> done() { return {}; }

// A margin parameter; 0, the screen's edge, left out, since libvterm reads
// an explicit 0 bottom margin otherwise.
std::string edge(std::uint32_t margin) { return margin == 0 ? std::string() : fmt::format("{}", margin); }

const std::array<Operation, 26> operations{{
    {"print",
     [](const Step& s) {
       std::string text;
       for (std::uint32_t i = 0; i < s.b; ++i) text += printable[s.a].utf8;
       return text;
     },
     [](Terminal& t, const Step& s) -> Result<void> {
       for (std::uint32_t i = 0; i < s.b; ++i) TRY(t.print(printable[s.a].codepoint));
       return {};
     }},
    {"CR", [](const Step&) { return std::string("\r"); },
     [](Terminal& t, const Step&) { return t.carriageReturn(), done(); }},
    {"IND", [](const Step&) { return std::string("\x1b" "D"); }, [](Terminal& t, const Step&) { return t.index(); }},
    {"CUU", [](const Step& s) { return csi("A", s.a); },
     [](Terminal& t, const Step& s) { return t.cursorUp(grid::Count(count(s.a))), done(); }},
    {"CUD", [](const Step& s) { return csi("B", s.a); },
     [](Terminal& t, const Step& s) { return t.cursorDown(grid::Count(count(s.a))), done(); }},
    {"CUB", [](const Step& s) { return csi("D", s.a); },
     [](Terminal& t, const Step& s) { return t.cursorLeft(grid::Count(count(s.a))), done(); }},
    {"CUF", [](const Step& s) { return csi("C", s.a); },
     [](Terminal& t, const Step& s) { return t.cursorRight(grid::Count(count(s.a))), done(); }},
    {"CUP", [](const Step& s) { return fmt::format("\x1b[{};{}H", s.a, s.b); },
     [](Terminal& t, const Step& s) {
       return t.setCursorPos(grid::Row(count(s.a)), grid::Column(count(s.b))), done();
     }},
    {"RI", [](const Step&) { return std::string("\x1bM"); },
     [](Terminal& t, const Step&) { return t.reverseIndex(), done(); }},
    {"SU", [](const Step& s) { return csi("S", s.a); },
     [](Terminal& t, const Step& s) { return t.scrollUp(std::max<std::size_t>(s.a, 1)); }},
    {"SD", [](const Step& s) { return csi("T", s.a); },
     [](Terminal& t, const Step& s) { return t.scrollDown(std::max<std::uint16_t>(count(s.a), 1)), done(); }},
    {"IL", [](const Step& s) { return csi("L", s.a); },
     [](Terminal& t, const Step& s) { return t.insertLines(std::max<std::uint16_t>(count(s.a), 1)), done(); }},
    {"DL", [](const Step& s) { return csi("M", s.a); },
     [](Terminal& t, const Step& s) { return t.deleteLines(std::max<std::size_t>(s.a, 1)), done(); }},
    {"ICH", [](const Step& s) { return csi("@", s.a); },
     [](Terminal& t, const Step& s) { return t.insertBlanks(std::max<std::uint16_t>(count(s.a), 1)), done(); }},
    {"DCH", [](const Step& s) { return csi("P", s.a); },
     [](Terminal& t, const Step& s) { return t.deleteChars(std::max<std::uint16_t>(count(s.a), 1)), done(); }},
    {"ECH", [](const Step& s) { return csi("X", s.a); },
     [](Terminal& t, const Step& s) { return t.eraseChars(std::max<std::uint16_t>(count(s.a), 1)), done(); }},
    {"ED", [](const Step& s) { return csi("J", s.a); },
     [](Terminal& t, const Step& s) { return t.eraseDisplay(EraseDisplay(s.a), false), done(); }},
    {"EL", [](const Step& s) { return csi("K", s.a); },
     [](Terminal& t, const Step& s) { return t.eraseLine(EraseLine(s.a), false), done(); }},
    {"DECSTBM", [](const Step& s) { return fmt::format("\x1b[{};{}r", edge(s.a), edge(s.b)); },
     [](Terminal& t, const Step& s) { return t.setTopAndBottomMargin(count(s.a), count(s.b)), done(); }},
    {"DECSLRM", [](const Step& s) { return fmt::format("\x1b[{};{}s", edge(s.a), edge(s.b)); },
     [](Terminal& t, const Step& s) { return t.setLeftAndRightMargin(count(s.a), count(s.b)), done(); }},
    {"DECSC", [](const Step&) { return std::string("\x1b" "7"); },
     [](Terminal& t, const Step&) { return t.saveCursor(), done(); }},
    {"DECRC", [](const Step&) { return std::string("\x1b" "8"); },
     [](Terminal& t, const Step&) { return t.restoreCursor(), done(); }},
    {"altscreen",
     [](const Step& s) {
       // Leaving 1047 clears the alternate screen, as in xterm; libvterm
       // clears it on entry instead, so it is sent the clear.
       const bool clears_on_exit = alt_screen_modes[s.a] == Terminal::AltScreenMode::clear_on_exit && s.b == 0;
       return fmt::format("{}\x1b[?{}{}", clears_on_exit ? "\x1b[2J" : "", unsigned(alt_screen_modes[s.a]),
                          s.b != 0 ? 'h' : 'l');
     },
     [](Terminal& t, const Step& s) { return t.switchScreenMode(alt_screen_modes[s.a], s.b != 0); }},
    {"DECALN", [](const Step&) { return std::string("\x1b#8"); }, [](Terminal& t, const Step&) { return t.decaln(); }},
    {"SGR", [](const Step& s) { return fmt::format("\x1b[{}m", sgr_cases[s.a].params); },
     [](Terminal& t, const Step& s) { return t.screen().setAttribute(sgr_cases[s.a].attribute); }},
    {"mode", [](const Step& s) { return std::string(mode_cases[s.a].bytes); },
     [](Terminal& t, const Step& s) -> Result<void> {
       const ModeCase& mode = mode_cases[s.a];
       t.modes.set(mode.mode, mode.on);
       // Switching origin mode homes the cursor, as the mode handler does.
       if (mode.mode == Mode::origin) t.setCursorPos(grid::Row(1), grid::Column(1));
       return {};
     }},
}};

const Operation& operationOf(Kind kind) { return operations[std::size_t(kind)]; }

std::string describe(const Step& step) {
  std::string bytes;
  for (char c : operationOf(step.kind).bytes(step)) {
    bytes += c == '\x1b' ? std::string("ESC") : std::string(1, c);
  }
  if (step.kind == Kind::print) bytes = fmt::format("{} x {}", printable[step.a].utf8, step.b);
  return fmt::format("{}({}, {}) {}", operationOf(step.kind).name, step.a, step.b, bytes);
}

std::string describe(const std::vector<Step>& steps) {
  std::string text;
  for (std::size_t i = 0; i < steps.size(); ++i) text += fmt::format("  {:3}: {}\n", i, describe(steps[i]));
  return text;
}

// Operations after which libvterm's cursor differs by intent. When it does,
// libvterm is sent CUP to where ours is, so that the comparison goes on.
struct CursorDivergence {
  Kind kind;
  std::string_view reason;
  bool in_origin_mode = true;  // the two differ in origin mode too
};
constexpr std::array cursor_divergences{
    CursorDivergence{Kind::insert_lines, "IL puts the cursor on the left margin, as xterm does; libvterm leaves it"},
    CursorDivergence{Kind::delete_lines, "DL puts the cursor on the left margin, as xterm does; libvterm leaves it"},
    CursorDivergence{Kind::carriage_return, "CR goes to the left margin, as xterm does; libvterm to column 0"},
    CursorDivergence{Kind::cursor_right, "CUF stops at the right margin, as xterm does; libvterm only in origin mode",
                     false},
    CursorDivergence{Kind::cursor_up, "CUU stops at the top margin, as xterm does; libvterm only in origin mode",
                     false},
    CursorDivergence{Kind::cursor_down, "CUD stops at the bottom margin, as xterm does; libvterm only in origin mode",
                     false},
    CursorDivergence{Kind::decaln, "DECALN homes the cursor, as xterm does; libvterm leaves it"},
};

// Steps left out on both sides in a state where the two differ.
struct SkippedState {
  Kind kind;
  std::string_view reason;
  bool (*applies)(const Terminal&);
};
bool colouredPen(const Terminal& t) { return t.screen().cursor.style.bg_color.tag != Style::Color::Tag::none; }

// Restoring `saved`: libvterm's saved cursor leaves origin mode out, ours
// keeps it as xterm does; and a position saved in origin mode outside the
// margins of now is a corner where each clamps differently.
bool restoreDiffers(const Terminal& t, const std::optional<SavedCursor>& saved) {
  if (!saved) return false;
  const ScrollingRegion& region = t.scrolling_region;
  const bool inside =
      saved->x >= region.left && saved->x <= region.right && saved->y >= region.top && saved->y <= region.bottom;
  return saved->origin != t.modes.get(Mode::origin) || (saved->origin && !inside);
}

bool outsideLeftRight(const Terminal& t) {
  const std::uint16_t x = t.screen().cursor.x;
  return x < t.scrolling_region.left || x > t.scrolling_region.right;
}

// Libvterm's ICH and DCH misbehave on a row above or below the top and
// bottom margins (DCH keeps the last column); ours, as xterm, edit that row.
bool outsideTopBottom(const Terminal& t) {
  const std::uint16_t y = t.screen().cursor.y;
  return y < t.scrolling_region.top || y > t.scrolling_region.bottom;
}

// Libvterm keeps the half of a wide character that an edit of the row
// leaves; ours, as xterm, blanks both halves.
bool rowHoldsWide(const Terminal& t) {
  const Screen& screen = t.screen();
  const auto cells = screen.cursorPage().getCells(*screen.cursor.page_row);
  return std::ranges::any_of(cells.first(t.cols), [](const Cell& cell) { return cell.wide() != Cell::Wide::narrow; });
}

// Libvterm keeps the half of a wide character that a left or right margin
// splits when rows move within the margins; ours blanks it, as xterm.
bool wideAtMargins(const Terminal& t) {
  const ScrollingRegion& region = t.scrolling_region;
  if (region.left == 0 && region.right == t.cols - 1) return false;
  const Screen& screen = t.screen();
  for (std::uint16_t y = 0; y < t.rows; ++y) {
    const Pin pin = *screen.pages.pin({point::Tag::active, 0, y});
    const Page& page = pin.node->page;
    const auto cells = page.getCells(page.getRow(pin.y));
    if (cells[region.left].wide() == Cell::Wide::spacer_tail || cells[region.right].wide() == Cell::Wide::wide) {
      return true;
    }
  }
  return false;
}

const std::array skipped_states{
    SkippedState{Kind::index, "libvterm scrolls with the cursor outside the left and right margins; ours, as "
                              "xterm, only within them",
                 outsideLeftRight},
    SkippedState{Kind::reverse_index, "as for IND", outsideLeftRight},
    SkippedState{Kind::alt_screen,
                 "leaving 1047 in a coloured pen leaves ours coloured, where libvterm clears again on entry",
                 [](const Terminal& t) { return t.screens.active_key == ScreenKey::alternate && colouredPen(t); }},
    SkippedState{Kind::print, "see rowHoldsWide", rowHoldsWide},
    SkippedState{Kind::index, "see wideAtMargins", wideAtMargins},
    SkippedState{Kind::reverse_index, "see wideAtMargins", wideAtMargins},
    SkippedState{Kind::scroll_up, "see wideAtMargins", wideAtMargins},
    SkippedState{Kind::scroll_down, "see wideAtMargins", wideAtMargins},
    SkippedState{Kind::insert_lines, "see wideAtMargins", wideAtMargins},
    SkippedState{Kind::delete_lines, "see wideAtMargins", wideAtMargins},
    SkippedState{Kind::insert_blanks, "see rowHoldsWide", rowHoldsWide},
    SkippedState{Kind::delete_chars, "see rowHoldsWide", rowHoldsWide},
    SkippedState{Kind::erase_chars, "see rowHoldsWide", rowHoldsWide},
    SkippedState{Kind::erase_line, "see rowHoldsWide", rowHoldsWide},
    SkippedState{Kind::erase_display, "see rowHoldsWide", rowHoldsWide},
    SkippedState{Kind::print, "libvterm prints on past the right margin and wraps to column 0; ours keeps within "
                              "the margins, as xterm does",
                 [](const Terminal& t) { return t.scrolling_region.left != 0 || t.scrolling_region.right != t.cols - 1; }},
    SkippedState{Kind::restore_cursor, "see restoreDiffers",
                 [](const Terminal& t) { return restoreDiffers(t, t.screen().saved_cursor); }},
    SkippedState{Kind::alt_screen,
                 "libvterm clears the alternate screen on entry in the pen's background; ours finds it as it was "
                 "left: blank, or cleared on leaving 1047",
                 [](const Terminal& t) { return t.screens.active_key == ScreenKey::primary && colouredPen(t); }},
    SkippedState{Kind::insert_blanks, "libvterm leaves the cells ICH inserts uncoloured; ours, as xterm, gives "
                                      "them the pen's background",
                 colouredPen},
    SkippedState{Kind::delete_chars, "libvterm leaves the cells DCH frees uncoloured; ours, as xterm, gives them "
                                     "the pen's background",
                 colouredPen},
    SkippedState{Kind::insert_blanks, "see outsideTopBottom", outsideTopBottom},
    SkippedState{Kind::delete_chars, "see outsideTopBottom", outsideTopBottom},
    SkippedState{Kind::cursor_left,
                 "CUB without reverse wrap is not stopped by the left margin, by design, even in origin mode; "
                 "libvterm stops it there",
                 [](const Terminal& t) { return t.modes.get(Mode::origin) && t.scrolling_region.left != 0; }},
};

// CUP to our cursor, in the terms of libvterm's origin mode.
std::string placeCursor(const Terminal& terminal) {
  const Screen::Cursor& cursor = terminal.screen().cursor;
  const bool origin = terminal.modes.get(Mode::origin);
  const unsigned top = origin ? terminal.scrolling_region.top : 0;
  const unsigned left = origin ? terminal.scrolling_region.left : 0;
  return fmt::format("\x1b[{};{}H", cursor.y - top + 1, cursor.x - left + 1);
}

// The alternate-screen step's second parameter for "in or out, whichever
// switches", decided when the step is applied: a step left out would
// otherwise send the next one to the screen already active, a corner
// where each restores differently.
constexpr std::uint32_t toggle = 2;

// Both terminals, fed step by step.
class Pair {
 public:
  Pair(std::uint16_t cols, std::uint16_t rows)
      : ours_(*Terminal::init(heapAllocator(), {.cols = cols, .rows = rows})), theirs_(cols, rows) {
    // Libvterm restores a black foreground when nothing was saved; we, as
    // xterm, the defaults. Both start with the defaults saved.
    ours_.saveCursor();
    theirs_.write("\x1b" "7");
  }

  void apply(Step step) {
    if (step.kind == Kind::alt_screen && step.b == toggle) step.b = ours_.screens.active_key == ScreenKey::primary;
    const auto skipped = [&](const SkippedState& state) { return state.kind == step.kind && state.applies(ours_); };
    if (std::ranges::any_of(skipped_states, skipped)) return;
    const Operation& operation = operationOf(step.kind);
    const auto result = operation.apply(ours_, step);
    ASSERT_TRUE(result.has_value()) << describe(step) << ": " << errorName(result.error());
    theirs_.write(operation.bytes(step));
    const bool origin = ours_.modes.get(Mode::origin);
    const auto diverges = [&](const CursorDivergence& divergence) {
      return divergence.kind == step.kind && (divergence.in_origin_mode || !origin);
    };
    const Screen::Cursor& cursor = ours_.screen().cursor;
    if (std::ranges::any_of(cursor_divergences, diverges) &&
        theirs_.cursor() != std::pair<int, int>(cursor.x, cursor.y)) {
      theirs_.write(placeCursor(ours_));
    }
  }

  // The first difference, or empty when the screens and cursors agree.
  std::string difference() const { return screenDifference(ours_.screen(), theirs_); }

 private:
  Terminal ours_;
  Libvterm theirs_;
};

// Applies the steps to both terminals, comparing after each; on the first
// difference, the steps up to it.
void expectSame(std::uint16_t cols, std::uint16_t rows, const std::vector<Step>& steps) {
  Pair pair(cols, rows);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    pair.apply(steps[i]);
    const std::string difference = pair.difference();
    if (!difference.empty()) {
      const std::vector<Step> prefix(steps.begin(), steps.begin() + std::ptrdiff_t(i) + 1);
      FAIL() << fmt::format("{}x{} after step {}: {}\nsteps:\n{}", cols, rows, i, difference, describe(prefix));
    }
  }
}

struct Size {
  std::uint16_t cols;
  std::uint16_t rows;
};
constexpr std::array sizes{Size{80, 24}, Size{1000, 60}};

// -- Cases --

struct Case {
  std::string_view name;
  std::vector<Step> steps;
};

Step print(std::uint32_t which, std::uint32_t times) { return {Kind::print, which, times}; }
Step op(Kind kind, std::uint32_t a = 0, std::uint32_t b = 0) { return {kind, a, b}; }
constexpr std::uint32_t letter = 0;
constexpr std::uint32_t wide = 5;
constexpr std::uint32_t red_background = 16;
constexpr std::uint32_t left_right_mode = 6;

const std::vector<Case> cases{
    {"a full row keeps the wrap pending, the next character wraps",
     {op(Kind::cursor_position, 1, 9999), print(letter, 2), print(letter, 1)}},
    {"without wraparound the last column is overwritten",
     {op(Kind::mode, 0), op(Kind::cursor_position, 3, 9999), print(letter, 5)}},
    {"a wide character that does not fit wraps whole",
     {op(Kind::cursor_position, 2, 9999), print(wide, 2)}},
    {"insert lines and delete lines within the region",
     {print(letter, 3000), op(Kind::top_bottom_margin, 3, 20), op(Kind::cursor_position, 5, 1),
      op(Kind::insert_lines, 4), op(Kind::cursor_position, 10, 3), op(Kind::delete_lines, 2)}},
    {"line operations within left and right margins",
     {print(letter, 3000), op(Kind::mode, left_right_mode), op(Kind::left_right_margin, 5, 30),
      op(Kind::cursor_position, 4, 10), op(Kind::insert_lines, 3), op(Kind::delete_chars, 4),
      op(Kind::insert_blanks, 2), op(Kind::delete_lines, 1)}},
    {"erasing in a coloured pen leaves its background",
     {print(letter, 500), op(Kind::sgr, red_background), op(Kind::cursor_position, 3, 4),
      op(Kind::erase_line, 0), op(Kind::erase_chars, 7), op(Kind::erase_display, 1)}},
    {"origin mode makes positions relative to the region",
     {op(Kind::top_bottom_margin, 5, 15), op(Kind::mode, 2), op(Kind::cursor_position, 100, 3), print(letter, 1),
      op(Kind::cursor_up, 50)}},
    {"the alternate screen of 1049 brings back the cursor",
     {print(letter, 90), op(Kind::alt_screen, 2, 1), print(wide, 7), op(Kind::alt_screen, 2, 0)}},
    {"decaln fills the screen and resets the margins",
     {op(Kind::top_bottom_margin, 2, 4), op(Kind::decaln), op(Kind::cursor_down, 9999), print(letter, 1)}},
    {"reverse index at the top scrolls the region down",
     {print(letter, 400), op(Kind::top_bottom_margin, 2, 10), op(Kind::reverse_index), op(Kind::reverse_index),
      op(Kind::scroll_down, 2), op(Kind::scroll_up, 3)}},
    {"saved cursor keeps position and pen",
     {op(Kind::sgr, 1), op(Kind::cursor_position, 7, 7), op(Kind::save_cursor), op(Kind::sgr, 0),
      op(Kind::cursor_position, 1, 1), op(Kind::restore_cursor), print(letter, 2)}},
    {"index at the bottom of the screen scrolls across pages",
     {print(letter, 1500), op(Kind::cursor_position, 9999, 2), op(Kind::index), op(Kind::index), print(wide, 3)}},
};

TEST(LibvtermDifferential, Cases) {
  for (const Size size : sizes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      expectSame(size.cols, size.rows, c.steps);
    }
  }
}

// -- Random sequences --

// Counts and positions: mostly small, sometimes anywhere on the screen or
// beyond it.
std::uint32_t parameter(std::mt19937& rng, std::uint32_t extent) {
  switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
    case 0:
      return std::uniform_int_distribution<std::uint32_t>(0, 3)(rng);
    case 1:
      return std::uniform_int_distribution<std::uint32_t>(0, extent + 2)(rng);
    default:
      return std::uniform_int_distribution<std::uint32_t>(0, 12)(rng);
  }
}

// Margins whose first lies before the second, 0 standing for the edge.
// Libvterm homes the cursor for the others, which we ignore as xterm does.
bool orderedMargins(const Step& step, std::uint32_t extent) {
  const std::uint32_t first = std::max<std::uint32_t>(step.a, 1);
  const std::uint32_t second = step.b == 0 ? extent : std::min(step.b, extent);
  return first < second;
}

std::vector<Step> randomSteps(std::mt19937& rng, Size size, std::size_t length) {
  std::vector<Step> steps;
  bool left_right_margins = false;
  // Libvterm wraps a wide character that does not fit even without
  // wraparound, where ours, as xterm, keeps to the row; and in insert mode
  // it shifts the row by less than a wide character's two cells.
  bool wraparound = true;
  bool insert = false;
  // Each of our screens has its own saved cursor; libvterm has one for both.
  // DECRC is sent only while both would restore the same: after a DECSC on
  // the screen that is active.
  bool saved_here = true;
  // Leaving 1049 restores what entering saved, from that one slot in
  // libvterm: not sent after a DECSC on the alternate screen.
  bool on_alternate = false;
  // Libvterm has no mode 47.
  const auto alternate_mode = std::uniform_int_distribution<std::uint32_t>(1, alt_screen_modes.size() - 1)(rng);
  bool saved_on_alternate = false;
  // Leaving 1049 restores origin mode and position where libvterm restores
  // the position only: on its alternate screen, origin mode and the margins
  // stay as they were.
  bool restores_on_leaving = false;
  while (steps.size() < length) {
    const auto kind = Kind(std::uniform_int_distribution<int>(0, int(operations.size()) - 1)(rng));
    Step step{kind};
    switch (kind) {
      case Kind::print:
        step.a = std::uniform_int_distribution<std::uint32_t>(0, printable.size() - 1)(rng);
        step.b = 1 + parameter(rng, size.cols * 2u);
        if ((!wraparound || insert) && step.a == wide) continue;
        break;
      case Kind::carriage_return:
      case Kind::index:
      case Kind::reverse_index:
        break;
      case Kind::save_cursor:
        saved_here = true;
        saved_on_alternate = saved_on_alternate || on_alternate;
        break;
      case Kind::restore_cursor:
        if (!saved_here) continue;
        break;
      case Kind::decaln:
        // Libvterm fills in the pen's attributes and keeps the margins; we
        // fill plain and reset them, as xterm does. The cases cover DECALN
        // where the two agree.
        continue;
      case Kind::cursor_up:
      case Kind::cursor_down:
      case Kind::scroll_up:
      case Kind::scroll_down:
      case Kind::insert_lines:
      case Kind::delete_lines:
        step.a = parameter(rng, size.rows);
        break;
      case Kind::cursor_left:
      case Kind::delete_chars:
      case Kind::cursor_right:
      case Kind::insert_blanks:
      case Kind::erase_chars:
        step.a = parameter(rng, size.cols);
        break;
      case Kind::cursor_position:
        step.a = parameter(rng, size.rows);
        step.b = parameter(rng, size.cols);
        break;
      case Kind::top_bottom_margin:
        if (restores_on_leaving) continue;
        step.a = parameter(rng, size.rows);
        step.b = parameter(rng, size.rows);
        if (!orderedMargins(step, size.rows)) continue;
        break;
      case Kind::left_right_margin:
        // Without the mode, CSI s saves the cursor in libvterm; ours takes
        // that path elsewhere.
        if (!left_right_margins || restores_on_leaving) continue;
        step.a = parameter(rng, size.cols);
        step.b = parameter(rng, size.cols);
        if (!orderedMargins(step, size.cols)) continue;
        break;
      case Kind::erase_display:
      case Kind::erase_line:
        step.a = std::uniform_int_distribution<std::uint32_t>(0, 2)(rng);
        break;
      case Kind::alt_screen:
        // In and out in turn, by one mode per run: mixing modes that clear
        // at entry with those that clear at exit is a corner where each
        // keeps different content.
        step.a = alternate_mode;
        step.b = toggle;
        if (on_alternate && saved_on_alternate &&
            alt_screen_modes[step.a] == Terminal::AltScreenMode::save_cursor_clear_on_enter) {
          continue;
        }
        saved_here = false;
        on_alternate = !on_alternate;
        restores_on_leaving = on_alternate && alt_screen_modes[step.a] == Terminal::AltScreenMode::save_cursor_clear_on_enter;
        saved_on_alternate = saved_on_alternate && on_alternate;
        break;
      case Kind::sgr:
        step.a = std::uniform_int_distribution<std::uint32_t>(0, sgr_cases.size() - 1)(rng);
        break;
      case Kind::mode:
        step.a = std::uniform_int_distribution<std::uint32_t>(0, mode_cases.size() - 1)(rng);
        if (restores_on_leaving && mode_cases[step.a].mode == Mode::origin) continue;
        left_right_margins = left_right_margins || step.a == left_right_mode;
        if (mode_cases[step.a].mode == Mode::wraparound) wraparound = mode_cases[step.a].on;
        if (mode_cases[step.a].mode == Mode::insert) insert = mode_cases[step.a].on;
        break;
    }
    steps.push_back(step);
  }
  return steps;
}

TEST(LibvtermDifferential, RandomSequences) {
  for (const Size size : sizes) {
    for (std::uint32_t seed = 1; seed <= differentialSeeds(12); ++seed) {
      SCOPED_TRACE(fmt::format("seed {}", seed));
      std::mt19937 rng(seed);
      expectSame(size.cols, size.rows, randomSteps(rng, size, 300));
    }
  }
}

}  // namespace
}  // namespace nimbrel::terminal
