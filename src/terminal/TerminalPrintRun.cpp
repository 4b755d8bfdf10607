// Printing a run of single-width code points along the cursor's row: the
// common case of text, without print's per-character checks.

#include <algorithm>

#include "terminal/Terminal.h"

namespace nimbrel::terminal {

namespace {

// Code points print writes as they are.
bool untranslated(const CharsetState& charset) {
  if (charset.single_shift) return false;
  const Charset gl = charset.charsets[std::size_t(charset.gl)];
  return gl == Charset::utf8 || gl == Charset::ascii;
}

}  // namespace

bool Terminal::printsPlainly() const noexcept {
  const Screen::Cursor& cursor = screen().cursor;
  return status_display != StatusDisplay::status_line && !cursor.pending_wrap && !modes.get(Mode::insert) &&
         untranslated(cursor.charset);
}

std::size_t Terminal::printRun(std::span<const char32_t> run) noexcept {
  Screen& screen = this->screen();
  Screen::Cursor& cursor = screen.cursor;
  if (run.empty() || !printsPlainly()) return 0;
  const std::uint16_t right_limit = cursor.x > scrolling_region.right ? cols : std::uint16_t(scrolling_region.right + 1);
  const std::size_t room = std::size_t(right_limit - cursor.x);
  const std::size_t printed = screen.writePlainCells(run.first(std::min(run.size(), room)));
  if (printed == 0) return 0;
  cursor.page_row->setDirty(true);
  previous_char = run[printed - 1];
  // As print leaves it: past the last cell, or on the last column with the
  // next character wrapping first.
  if (printed == room) {
    screen.cursorToColumn(grid::Column(right_limit - 1u));
    cursor.pending_wrap = true;
  } else {
    screen.cursorToColumn(grid::Column(cursor.x + printed));
  }
  return printed;
}

}  // namespace nimbrel::terminal
