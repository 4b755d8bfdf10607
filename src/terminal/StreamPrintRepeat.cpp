// REP: the last printed character again, as many times as asked. A program
// may ask for 65,535 copies in eight bytes; only the screen's worth of them
// can change anything, so the work is bounded by the screen's size.

#include <algorithm>
#include <cstddef>
#include <span>

#include "terminal/Screen.h"
#include "terminal/StreamHandler.h"

namespace nimbrel::terminal {
namespace {

// What decides what the next print of the repeated character does: where the
// cursor stands, and the length of the cluster before it, which the character
// may join.
struct RepeatState {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  bool pending_wrap = false;
  std::size_t cluster = 0;

  bool operator==(const RepeatState&) const = default;
};

RepeatState repeatState(Screen& screen) {
  const Screen::Cursor& cursor = screen.cursor;
  RepeatState state{cursor.x, cursor.y, cursor.pending_wrap};
  if (!cursor.pending_wrap && cursor.x == 0) return state;
  std::uint16_t x = cursor.pending_wrap ? cursor.x : std::uint16_t(cursor.x - 1);
  if (screen.cursorRowCell(x).wide() == Cell::Wide::spacer_tail && x > 0) --x;
  const Cell& cell = screen.cursorRowCell(x);
  if (cell.hasText()) {
    state.cluster = 1 + screen.cursorPage().lookupGrapheme(cell).value_or(std::span<const char32_t>{}).size();
  }
  return state;
}

}  // namespace

// Once the cursor has wrapped more often than there are rows, every row it
// can reach holds the character, and further prints go round one cycle: a
// row written again, scrolled up or not. From there only the count modulo
// the cycle's length matters, so the cycle is found by the state coming back
// (Brent's method) and the count cut to the remainder. The screen and the
// cursor end as printing every copy would leave them; the scrollback keeps
// fewer of the rows that scrolled away.
void StreamHandler::printRepeat(std::uint16_t count) noexcept {
  if (!terminal.previous_char) return;
  const char32_t codepoint = *terminal.previous_char;
  Screen& screen = terminal.screen();
  std::size_t remaining = std::max<std::size_t>(count, 1);
  const auto printOne = [&] {
    const Result<void> printed = terminal.print(codepoint);
    if (!printed) report("print_repeat", printed);
    --remaining;
    return printed.has_value();
  };

  // A cursor that cannot wrap settles within this many prints too: two per
  // cell, as regional indicators pair up in one.
  const std::size_t most_to_settle = 2 * (std::size_t(terminal.rows) + 1) * terminal.cols;
  std::size_t wraps = 0;
  for (std::size_t printed = 0; remaining > 0 && wraps <= terminal.rows && printed < most_to_settle; ++printed) {
    const std::uint16_t x = screen.cursor.x;
    if (!printOne()) return;
    if (screen.cursor.x < x) ++wraps;
  }

  RepeatState mark = repeatState(screen);
  std::size_t power = 1;
  std::size_t since_mark = 0;
  while (remaining > 0) {
    if (!printOne()) return;
    ++since_mark;
    const RepeatState now = repeatState(screen);
    if (now == mark) {
      remaining %= since_mark;
      break;
    }
    if (since_mark == power) {
      mark = now;
      power *= 2;
      since_mark = 0;
    }
  }
  while (remaining > 0) {
    if (!printOne()) return;
  }
}

}  // namespace nimbrel::terminal
