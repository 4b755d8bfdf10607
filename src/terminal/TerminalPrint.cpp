// Printing one code point: its width, joining the previous grapheme cluster,
// wrapping at the right margin, insert mode.

#include <algorithm>
#include <optional>
#include <span>

#include "platform/log/Log.h"
#include "terminal/Terminal.h"
#include "terminal/unicode/Properties.h"

namespace nimbrel::terminal {

namespace {

using Wide = Cell::Wide;

constexpr char32_t text_presentation = 0xFE0E;   // VS15
constexpr char32_t emoji_presentation = 0xFE0F;  // VS16
// Code points up to here are one cell wide and start a cluster of their own.
constexpr char32_t last_latin1 = 0xFF;

// The columns a print may use: up to the right margin, or up to the screen's
// edge for a cursor already right of that margin.
struct PrintLimits {
  std::uint16_t right_limit;  // one past the last column
  std::uint16_t last_column;
};

PrintLimits printLimits(const Terminal& terminal) {
  const ScrollingRegion& region = terminal.scrolling_region;
  const std::uint16_t right_limit =
      terminal.screen().cursor.x > region.right ? terminal.cols : std::uint16_t(region.right + 1);
  return {right_limit, std::uint16_t(right_limit - 1)};
}

// The region holds a wide character.
bool fitsWide(const Terminal& terminal, const PrintLimits& limits) {
  return limits.right_limit - terminal.scrolling_region.left >= 2;
}

// The cell a zero-width or joining code point belongs to: its column and the
// cells from it to the cursor.
struct PreviousCell {
  std::uint16_t x;
  std::uint16_t distance;
};

// Without wraparound, the cell a code point joins when the cursor stands in
// the last column.
enum class AtLastColumn : bool {
  left_of_cursor,  // the cell left of the cursor, as in any other column
  cursor_if_text,  // the cursor's cell when it has text
};

std::optional<PreviousCell> previousCell(Terminal& terminal, const PrintLimits& limits, AtLastColumn rule) {
  Screen& screen = terminal.screen();
  const Screen::Cursor& cursor = screen.cursor;
  const bool cursor_cell = terminal.modes.get(Mode::wraparound)
                               ? cursor.pending_wrap
                               : rule == AtLastColumn::cursor_if_text && cursor.x == limits.last_column &&
                                     screen.cursorRowCell(cursor.x).hasText();
  if (!cursor_cell && cursor.x == 0) return std::nullopt;
  std::uint16_t x = cursor_cell ? cursor.x : std::uint16_t(cursor.x - 1);
  if (screen.cursorRowCell(x).wide() == Wide::spacer_tail && x > 0) --x;
  return PreviousCell{x, std::uint16_t(cursor.x - x)};
}

// The code points of a cell's cluster after the first.
std::span<const char32_t> extraCodepoints(const Page& page, const Cell& cell) {
  return page.lookupGrapheme(cell).value_or(std::span<const char32_t>{});
}

// A cluster at the cap takes no more code points: they are dropped, as is
// other input a cell cannot show.
bool clusterFull(std::span<const char32_t> extras) { return extras.size() >= Page::max_grapheme_codepoints; }

// No cluster boundary lies between the cluster and `codepoint`. The cluster
// is read from its start only for the few pairs whose state decides.
bool continuesCluster(char32_t base, std::span<const char32_t> extras, char32_t codepoint) {
  const char32_t last = extras.empty() ? base : extras.back();
  if (const std::optional<bool> boundary = unicode::graphemeBreakInEveryState(last, codepoint)) return !*boundary;
  unicode::BreakState state = unicode::BreakState::none;
  char32_t previous = base;
  for (const char32_t extra : extras) {
    unicode::graphemeBreak(previous, extra, state);
    previous = extra;
  }
  return !unicode::graphemeBreak(previous, codepoint, state);
}

// The width a cluster asks for when a code point joins it.
enum class ClusterWidth { unchanged, wide, narrow };

// None when the code point is a variation selector that the base has no
// sequence for, and so is dropped.
std::optional<ClusterWidth> widthAfterJoining(char32_t base, char32_t codepoint) {
  if (codepoint == text_presentation || codepoint == emoji_presentation) {
    if (!unicode::Properties::get(base).emojiVsBase()) return std::nullopt;
    return codepoint == emoji_presentation ? ClusterWidth::wide : ClusterWidth::narrow;
  }
  return unicode::Properties::get(codepoint).nonWidening() ? ClusterWidth::unchanged : ClusterWidth::wide;
}

// At the last column the cursor stays and the next character wraps first.
void advanceCursor(Screen& screen, const PrintLimits& limits) {
  if (screen.cursor.x == limits.last_column) {
    screen.cursor.pending_wrap = true;
  } else {
    screen.cursorToColumn(grid::Column(screen.cursor.x + 1u));
  }
}

// Leaves the last column blank, a spacer head when it is the screen's edge,
// and wraps: a wide character does not fit there.
Result<void> wrapBeforeWide(Terminal& terminal, const PrintLimits& limits) {
  Screen& screen = terminal.screen();
  const bool at_edge = limits.right_limit == terminal.cols;
  if (at_edge) screen.cursor.page_row->setWrap(true);
  screen.writeCell(0, at_edge ? Wide::spacer_head : Wide::narrow);
  return terminal.printWrap();
}

// The spacer tail right of the wide cell at the cursor, and the cursor past it.
void finishWide(Screen& screen, const PrintLimits& limits) {
  screen.cursorToColumn(grid::Column(screen.cursor.x + 1u));
  screen.writeCell(0, Wide::spacer_tail);
  advanceCursor(screen, limits);
}

// A cluster's extra code points, kept while its base moves to the next row:
// the row it leaves may scroll away or be cleared on the way.
class SavedCodepoints {
 public:
  explicit SavedCodepoints(Allocator& allocator) : allocator_(allocator) {}
  SavedCodepoints(const SavedCodepoints&) = delete;
  SavedCodepoints& operator=(const SavedCodepoints&) = delete;
  ~SavedCodepoints() {
    if (!codepoints_.empty()) allocator_.freeArray(codepoints_);
  }

  // OutOfMemory, keeping nothing.
  [[nodiscard]] Result<void> save(std::span<const char32_t> codepoints) {
    if (codepoints.empty()) return {};
    codepoints_ = TRY(allocator_.allocArray<char32_t>(codepoints.size()));
    std::ranges::copy(codepoints, codepoints_.begin());
    return {};
  }
  std::span<const char32_t> view() const { return codepoints_; }

 private:
  Allocator& allocator_;
  std::span<char32_t> codepoints_;
};

// Makes the cluster in the cell `previous` wide: in place, or, when it
// stands in the last column, rewritten at the start of the next row. The
// cluster's column afterwards; none when it cannot grow (c is dropped).
Result<std::optional<std::uint16_t>> widenCluster(Terminal& terminal, const PreviousCell& previous,
                                                 const PrintLimits& limits) {
  Screen& screen = terminal.screen();
  Screen::Cursor& cursor = screen.cursor;
  // A spacer tail beyond a one-column region could fall off the row.
  if (!fitsWide(terminal, limits)) return previous.x;
  screen.cursorToColumn(grid::Column(cursor.x - previous.distance));

  SavedCodepoints extras(screen.allocator);
  if (cursor.x == limits.last_column) {
    if (!terminal.modes.get(Mode::wraparound)) return std::nullopt;
    const Cell& cell = *cursor.page_cell;
    const char32_t base = cell.codepoint();
    TRY(extras.save(extraCodepoints(screen.cursorPage(), cell)));
    TRY(wrapBeforeWide(terminal, limits));
    screen.writeCell(base, Wide::wide);
  } else {
    cursor.page_cell->setWide(Wide::wide);
  }
  const std::uint16_t column = cursor.x;
  finishWide(screen, limits);
  // Appended only now: the pair above is whole whatever fails here.
  for (const char32_t extra : extras.view()) TRY(screen.appendGrapheme(screen.cursorRowCell(column), extra));
  return column;
}

void narrowCluster(Screen& screen, const PreviousCell& previous, const PrintLimits& limits) {
  screen.cursorRowCell(previous.x).setWide(Wide::narrow);
  screen.cursorRowCell(previous.x + 1u).setWide(Wide::narrow);
  if (screen.cursor.x == limits.last_column) {
    screen.cursor.pending_wrap = false;
  } else {
    screen.cursorToColumn(grid::Column(screen.cursor.x - 1u));
  }
}

// The cluster a code point printed at the cursor could join: the text of
// the cell before it.
struct ClusterBefore {
  PreviousCell previous;
  const Cell& cell;
  std::span<const char32_t> extras;
};

std::optional<ClusterBefore> clusterBefore(Terminal& terminal, const PrintLimits& limits) {
  Screen& screen = terminal.screen();
  const std::optional<PreviousCell> previous = previousCell(terminal, limits, AtLastColumn::cursor_if_text);
  if (!previous) return std::nullopt;
  const Cell& cell = screen.cursorRowCell(previous->x);
  if (!cell.hasText()) return std::nullopt;
  return ClusterBefore{*previous, cell, extraCodepoints(screen.cursorPage(), cell)};
}

bool continuesClusterBefore(Terminal& terminal, const PrintLimits& limits, char32_t codepoint) {
  const std::optional<ClusterBefore> cluster = clusterBefore(terminal, limits);
  return cluster && continuesCluster(cluster->cell.codepoint(), cluster->extras, codepoint);
}

// Joins `codepoint` to the previous cell's cluster when no boundary lies
// between them. Whether it was used up: joined, or dropped.
Result<bool> joinCluster(Terminal& terminal, char32_t codepoint, const PrintLimits& limits) {
  Screen& screen = terminal.screen();
  const std::optional<ClusterBefore> cluster = clusterBefore(terminal, limits);
  if (!cluster) return false;
  const auto& [previous, cell, extras] = *cluster;
  if (!continuesCluster(cell.codepoint(), extras, codepoint)) return false;
  if (clusterFull(extras)) return true;
  const std::optional<ClusterWidth> width = widthAfterJoining(cell.codepoint(), codepoint);
  if (!width) return true;

  std::uint16_t column = previous.x;
  const Wide wide = cell.wide();
  if (*width == ClusterWidth::wide && wide != Wide::wide) {
    const std::optional<std::uint16_t> widened = TRY(widenCluster(terminal, previous, limits));
    if (!widened) return true;
    column = *widened;
  } else if (*width == ClusterWidth::narrow && wide == Wide::wide) {
    narrowCluster(screen, previous, limits);
  }
  screen.cursor.page_row->setDirty(true);
  TRY(screen.appendGrapheme(screen.cursorRowCell(column), codepoint));
  return true;
}

// A zero-width code point outside grapheme clustering joins whatever cell
// comes before the cursor.
Result<void> appendZeroWidth(Terminal& terminal, char32_t codepoint, const PrintLimits& limits) {
  Screen& screen = terminal.screen();
  const std::optional<PreviousCell> previous = previousCell(terminal, limits, AtLastColumn::left_of_cursor);
  if (!previous || !screen.cursorRowCell(previous->x).hasText()) {
    log(Level::warning, "terminal", "zero-width character with no prior character, ignoring");
    return {};
  }
  Cell& cell = screen.cursorRowCell(previous->x);
  const bool selector = codepoint == text_presentation || codepoint == emoji_presentation;
  if (selector && unicode::Properties::get(cell.codepoint()).graphemeClass() !=
                      unicode::GraphemeClass::extended_pictographic) {
    return {};
  }
  if (clusterFull(extraCodepoints(screen.cursorPage(), cell))) return {};
  return screen.appendGrapheme(cell, codepoint);
}

// A character two cells wide: at the last column it wraps first, leaving a
// spacer head behind; a region too narrow for it gets a blank instead.
Result<void> printWide(Terminal& terminal, char32_t codepoint, const PrintLimits& limits) {
  Screen& screen = terminal.screen();
  Screen::Cursor& cursor = screen.cursor;
  if (!fitsWide(terminal, limits)) {
    cursor.page_row->setDirty(true);
    terminal.printCell(0, Wide::narrow);
    advanceCursor(screen, limits);
    return {};
  }
  if (cursor.x == limits.last_column) {
    if (!terminal.modes.get(Mode::wraparound)) return {};
    TRY(wrapBeforeWide(terminal, limits));
  }
  cursor.page_row->setDirty(true);
  terminal.printCell(codepoint, Wide::wide);
  finishWide(screen, limits);
  return {};
}

}  // namespace

Result<void> Terminal::print(char32_t codepoint) noexcept {
  if (status_display == StatusDisplay::status_line) return {};
  Screen& screen = this->screen();
  Screen::Cursor& cursor = screen.cursor;
  const PrintLimits limits = printLimits(*this);

  unsigned width = 1;
  if (codepoint > last_latin1) {
    const bool clustering = modes.get(Mode::grapheme_cluster);
    if (clustering && cursor.x != 0 && TRY(joinCluster(*this, codepoint, limits))) return {};
    width = unicode::Properties::get(codepoint).width();
    if (width == 0) return clustering ? Result<void>{} : appendZeroWidth(*this, codepoint, limits);
  }

  previous_char = codepoint;
  if (cursor.pending_wrap && modes.get(Mode::wraparound)) TRY(printWrap());
  if (modes.get(Mode::insert) && cursor.x + width < cols) insertBlanks(std::uint16_t(width));
  if (width == 2) return printWide(*this, codepoint, limits);
  cursor.page_row->setDirty(true);
  printCell(codepoint, Wide::narrow);
  advanceCursor(screen, limits);
  return {};
}

std::size_t Terminal::printWideRun(std::span<const char32_t> run) noexcept {
  Screen& screen = this->screen();
  Screen::Cursor& cursor = screen.cursor;
  if (run.empty() || !printsPlainly()) return 0;
  const PrintLimits limits = printLimits(*this);
  if (!fitsWide(*this, limits)) return 0;
  // Each wide character takes two cells and none wraps here.
  const std::size_t room = std::size_t(limits.right_limit - cursor.x) / 2;
  std::size_t count = unicode::wideRunLength(run.first(std::min(run.size(), room)));
  // With clustering, the run ends before a code point that joins a cluster.
  for (std::size_t k = 0; k < count && modes.get(Mode::grapheme_cluster); ++k) {
    const bool joins = k == 0 ? cursor.x != 0 && continuesClusterBefore(*this, limits, run[k])
                              : continuesCluster(run[k - 1], {}, run[k]);
    if (joins) count = k;
  }
  const std::size_t printed = screen.writeWideCells(run.first(count));
  if (printed == 0) return 0;
  cursor.page_row->setDirty(true);
  previous_char = run[printed - 1];
  // As print leaves it: past the last spacer tail, or on it in the last
  // column with the next character wrapping first.
  const auto end = std::uint16_t(cursor.x + 2 * printed);
  if (end == limits.right_limit) {
    screen.cursorToColumn(grid::Column(limits.last_column));
    cursor.pending_wrap = true;
  } else {
    screen.cursorToColumn(grid::Column(end));
  }
  return printed;
}

void Terminal::printCell(char32_t codepoint, Cell::Wide wide) noexcept {
  Screen& screen = this->screen();
  screen.writeCell(screen.translateCharset(codepoint), wide);
}

Result<void> Terminal::printWrap() noexcept {
  Screen& screen = this->screen();
  Screen::Cursor& cursor = screen.cursor;
  const bool soft_wrap = cursor.x == cols - 1;
  if (soft_wrap) cursor.page_row->setWrap(true);

  // A soft wrap does not end the semantic content the line had.
  const std::uint8_t semantic_content = cursor.semantic_content;
  const bool clear_eol = cursor.semantic_content_clear_eol;
  TRY(index());
  screen.cursorToColumn(grid::Column(scrolling_region.left));
  cursor.semantic_content = semantic_content;
  cursor.semantic_content_clear_eol = clear_eol;
  if (semantic_content == 2) cursor.page_row->setSemanticPrompt(Row::SemanticPrompt::prompt_continuation);
  if (soft_wrap) cursor.page_row->setCont(true);
  return {};
}

void Terminal::insertBlanks(std::uint16_t count) noexcept {
  Screen& screen = this->screen();
  Screen::Cursor& cursor = screen.cursor;
  cursor.pending_wrap = false;
  const std::uint16_t right = scrolling_region.right;
  if (cursor.x < scrolling_region.left || cursor.x > right) return;

  Page& page = screen.cursorPage();
  Row& row = *cursor.page_row;
  // Cells that the shift would part from their other half are blanked.
  const auto clearWideAt = [&](std::uint16_t x) {
    if (screen.cursorRowCell(x).wide() == Wide::wide) screen.clearCells(page, row, x, std::min(2, cols - x));
  };
  if (cursor.page_cell->wide() == Wide::spacer_tail) screen.clearCells(page, row, cursor.x - 1u, 2);
  const std::uint16_t room = std::uint16_t(right - cursor.x + 1);
  const std::uint16_t inserted = std::min(count, room);
  clearWideAt(right);
  if (inserted < room) {
    clearWideAt(std::uint16_t(right - inserted));
    screen.shiftCursorRowRight(cursor.x, std::uint16_t(right - inserted), inserted);
  }
  screen.clearCells(page, row, cursor.x, inserted);
  row.setDirty(true);
}

}  // namespace nimbrel::terminal
