// What printing does to the cells of the cursor's row: charset translation,
// writing one cell, and shifting cells right for inserted blanks.

#include <algorithm>
#include <array>
#include <utility>

#include "platform/log/Log.h"
#include "terminal/Screen.h"
#include "terminal/simd/CellRuns.h"

namespace nimbrel::terminal {

namespace {

using CharsetTable = std::array<char32_t, 256>;

// Every code point below U+0100 to itself, except those of `changes`.
constexpr CharsetTable tableWith(std::initializer_list<std::pair<std::uint8_t, char32_t>> changes) {
  CharsetTable table{};
  for (std::size_t c = 0; c < table.size(); ++c) table[c] = char32_t(c);
  for (const auto& [from, to] : changes) table[from] = to;
  return table;
}

constexpr CharsetTable british = tableWith({{'#', U'\u00A3'}});

// The DEC Special Graphics set: line drawing and a few symbols in 0x60-0x7E.
constexpr CharsetTable dec_special = tableWith({
    {0x60, U'\u25C6'}, {0x61, U'\u2592'}, {0x62, U'\u2409'}, {0x63, U'\u240C'}, {0x64, U'\u240D'},
    {0x65, U'\u240A'}, {0x66, U'\u00B0'}, {0x67, U'\u00B1'}, {0x68, U'\u2424'}, {0x69, U'\u240B'},
    {0x6A, U'\u2518'}, {0x6B, U'\u2510'}, {0x6C, U'\u250C'}, {0x6D, U'\u2514'}, {0x6E, U'\u253C'},
    {0x6F, U'\u23BA'}, {0x70, U'\u23BB'}, {0x71, U'\u2500'}, {0x72, U'\u23BC'}, {0x73, U'\u23BD'},
    {0x74, U'\u251C'}, {0x75, U'\u2524'}, {0x76, U'\u2534'}, {0x77, U'\u252C'}, {0x78, U'\u2502'},
    {0x79, U'\u2264'}, {0x7A, U'\u2265'}, {0x7B, U'\u03C0'}, {0x7C, U'\u2260'}, {0x7D, U'\u00A3'},
    {0x7E, U'\u00B7'},
});

// The 8-bit sets have nothing above U+00FF: such a code point shows a space.
char32_t translate(const CharsetTable& table, char32_t codepoint) {
  return codepoint < table.size() ? table[codepoint] : U' ';
}

bool isGraphemeCell(const Cell& cell) { return cell.contentTag() == Cell::ContentTag::codepoint_grapheme; }
bool isLinked(const Cell& cell) { return cell.hyperlink(); }

bool isWideHalf(Cell::Wide wide) { return wide == Cell::Wide::wide || wide == Cell::Wide::spacer_tail; }

}  // namespace

char32_t Screen::translateCharset(char32_t codepoint) noexcept {
  CharsetState& state = cursor.charset;
  CharsetSlot slot = state.gl;
  if (state.single_shift) slot = *std::exchange(state.single_shift, std::nullopt);
  switch (state.charsets[std::size_t(slot)]) {
    case Charset::utf8:
    case Charset::ascii:
      return codepoint;
    case Charset::british:
      return translate(british, codepoint);
    case Charset::dec_special:
      return translate(dec_special, codepoint);
  }
  return codepoint;
}

void Screen::writeCell(char32_t codepoint, Cell::Wide wide) noexcept {
  Page& page = cursorPage();
  Row& row = *cursor.page_row;
  Cell& cell = *cursor.page_cell;
  std::byte* base = page.memory.data();

  // Half a wide character is no character: its other half goes too.
  if (const Cell::Wide old_wide = cell.wide(); old_wide != wide && isWideHalf(old_wide)) {
    if (old_wide == Cell::Wide::wide && cursor.x + 1 < cols()) clearCells(page, row, cursor.x + 1, 1);
    if (old_wide == Cell::Wide::spacer_tail && cursor.x > 0) clearCells(page, row, cursor.x - 1, 1);
    // The character may have been wrapped here from the row above.
    if (cursor.y > 0 && cursor.x < 2) {
      Cell& above = cursorCellEndOfPrev();
      if (above.wide() == Cell::Wide::spacer_head) above.setWide(Cell::Wide::narrow);
    }
  }
  if (isGraphemeCell(cell)) {
    page.clearGrapheme(cell);
    row.setGrapheme(std::ranges::any_of(page.getCells(row), isGraphemeCell));
  }
  const std::uint16_t old_style = cell.styleId();
  const bool style_changes = old_style != cursor.style_id;
  if (style_changes && old_style != 0) page.styles.release(base, old_style);
  const bool had_link = cell.hyperlink();

  Cell written;
  written.setCodepoint(codepoint);
  written.setStyleId(cursor.style_id);
  written.setWide(wide);
  written.setProtected(cursor.protected_);
  written.setSemanticContent(cursor.semantic_content);
  cell = written;

  if (style_changes && cursor.style_id != 0) {
    page.styles.use(base, cursor.style_id);
    row.setStyled(true);
  }
  if (codepoint == Page::kitty_placeholder) row.setKittyPlaceholder(true);
  if (cursor.hyperlink_id != 0) {
    // Replaces the link the cell had, if any.
    if (const Result<void> linked = cursorSetHyperlink(); !linked) {
      log(Level::warning, "terminal", "error reallocating for more hyperlink space, ignoring hyperlink err={}",
          linked.error());
    }
  } else if (had_link) {
    page.clearHyperlink(cell);
    row.setLink(std::ranges::any_of(page.getCells(row), isLinked));
  }
}

namespace {

// A cell a run may write over: one whose style is all it holds beyond text.
bool isPlainCell(const Cell& cell) { return !isWideHalf(cell.wide()) && !isGraphemeCell(cell) && !isLinked(cell); }

// How many of `count` cells from `cells` on are blank: all-zero words, which
// hold nothing and no style, as scrolled-in rows are.
std::size_t leadingBlankCells(const Cell* cells, std::size_t count) noexcept {
  static_assert(sizeof(Cell) == sizeof(std::uint64_t));
  return simd::leadingZeroWords(std::span(reinterpret_cast<const std::uint64_t*>(cells), count));
}

// Writes the head cells (and the tails after wide ones) of `codepoints` over
// blank cells, with none of the checks a written cell needs: floods of output
// mostly fill rows that scrolled in blank.
template <std::size_t width>
void writeOverBlanks(Cell* cells, std::span<const char32_t> codepoints, Cell head, Cell spacer_tail) noexcept {
  if constexpr (width == 1) {
    simd::placeCodepoints(codepoints, head.word, Cell::CodepointBits::first_bit, reinterpret_cast<std::uint64_t*>(cells));
  } else {
    for (std::size_t k = 0; k < codepoints.size(); ++k) {
      cells[k * width].word = Cell::CodepointBits::set(head.word, codepoints[k]);
      cells[k * width + 1] = spacer_tail;
    }
  }
}

// Writes a cell, or a wide cell and its spacer tail, for each code point from
// the cursor on while the cells written over are plain; the cursor stays.
template <Cell::Wide wide>
std::size_t writeRunCells(Screen& screen, std::span<const char32_t> codepoints) noexcept {
  constexpr std::size_t width = wide == Cell::Wide::wide ? 2 : 1;
  const Screen::Cursor& cursor = screen.cursor;
  if (cursor.hyperlink_id != 0) return 0;
  Page& page = screen.cursorPage();
  Cell* cells = cursor.page_cell;
  std::byte* base = page.memory.data();
  Cell blank;
  blank.setStyleId(cursor.style_id);
  blank.setProtected(cursor.protected_);
  blank.setSemanticContent(cursor.semantic_content);
  Cell spacer_tail = blank;
  spacer_tail.setWide(Cell::Wide::spacer_tail);
  Cell head = blank;
  head.setWide(wide);
  const std::uint16_t style = cursor.style_id;
  // Blank cells release no style; each takes a reference to the cursor's.
  std::size_t written = leadingBlankCells(cells, codepoints.size() * width) / width;
  writeOverBlanks<width>(cells, codepoints.first(written), head, spacer_tail);
  std::uint16_t new_references = std::uint16_t(written * width);
  for (; written < codepoints.size(); ++written) {
    const std::span<Cell, width> target(cells + written * width, width);
    if (!std::ranges::all_of(target, isPlainCell)) break;
    for (const Cell& cell : target) {
      if (const std::uint16_t old_style = cell.styleId(); old_style != style) {
        if (old_style != 0) page.styles.release(base, old_style);
        ++new_references;
      }
    }
    target[0].word = Cell::CodepointBits::set(head.word, codepoints[written]);
    if constexpr (width == 2) target[1] = spacer_tail;
  }
  if (new_references != 0 && style != 0) {
    page.styles.use(base, style, new_references);
    cursor.page_row->setStyled(true);
  }
  return written;
}

}  // namespace

std::size_t Screen::writePlainCells(std::span<const char32_t> codepoints) noexcept {
  return writeRunCells<Cell::Wide::narrow>(*this, codepoints);
}

std::size_t Screen::writeWideCells(std::span<const char32_t> codepoints) noexcept {
  return writeRunCells<Cell::Wide::wide>(*this, codepoints);
}

void Screen::shiftCursorRowRight(std::uint16_t first, std::uint16_t last, std::uint16_t by) noexcept {
  // A run that would not stay within the row is not moved: nothing is
  // written past its end.
  if (by == 0 || first > last || last + by >= cols()) return;
  Page& page = cursorPage();
  Row& row = *cursor.page_row;
  const std::span<Cell> cells = page.getCells(row);
  page.clearCells(row, last + 1u, by);
  if (!row.grapheme() && !row.link()) {
    // Nothing is keyed by a cell's offset: the words alone move.
    std::copy_backward(cells.begin() + first, cells.begin() + last + 1, cells.begin() + last + 1 + by);
  } else {
    std::byte* base = page.memory.data();
    for (std::size_t x = last + 1u; x-- > first;) {
      Cell& from = cells[x];
      Cell& to = cells[x + by];
      to = from;
      if (isGraphemeCell(from)) page.grapheme_map.moveKey(base, page.offsetOf(from), page.offsetOf(to));
      if (isLinked(from)) page.hyperlink_map.moveKey(base, page.offsetOf(from), page.offsetOf(to));
    }
  }
  // The references went with the moved words.
  std::fill(cells.begin() + first, cells.begin() + std::min<std::size_t>(first + by, last + 1u), Cell{});
}

}  // namespace nimbrel::terminal
