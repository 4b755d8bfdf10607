// REP: the last printed character again, as many times as asked. A program
// may ask for 65,535 copies in eight bytes, and ask again and again; only
// what the screen keeps can matter. Once the prints go round a cycle that
// leaves the screen as it was, only the count modulo the cycle's length
// matters: the screen and the cursor end as printing every copy would leave
// them, and the scrollback keeps fewer of the rows that scrolled away.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>

#include "terminal/PrintCycleImage.h"
#include "terminal/Screen.h"
#include "terminal/StreamHandler.h"

namespace nimbrel::terminal {
namespace {

// What decides what the next print of the repeated character does, besides
// the rows of the screen: where the cursor stands, what it marks cells with,
// a single shift it has yet to use, and the length of the cluster before it,
// which the character may join.
struct RepeatState {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  bool pending_wrap = false;
  std::uint8_t semantic_content = 0;
  bool semantic_content_clear_eol = false;
  std::optional<CharsetSlot> single_shift;
  std::size_t cluster = 0;

  bool operator==(const RepeatState&) const = default;
};

RepeatState repeatState(Screen& screen) {
  const Screen::Cursor& cursor = screen.cursor;
  RepeatState state{cursor.x,
                    cursor.y,
                    cursor.pending_wrap,
                    cursor.semantic_content,
                    cursor.semantic_content_clear_eol,
                    cursor.charset.single_shift};
  if (!cursor.pending_wrap && cursor.x == 0) return state;
  std::uint16_t x = cursor.pending_wrap ? cursor.x : std::uint16_t(cursor.x - 1);
  if (screen.cursorRowCell(x).wide() == Cell::Wide::spacer_tail && x > 0) --x;
  const Cell& cell = screen.cursorRowCell(x);
  if (cell.hasText()) {
    state.cluster = 1 + screen.cursorPage().lookupGrapheme(cell).value_or(std::span<const char32_t>{}).size();
  }
  return state;
}

// The prints of one REP, counted down; each step stops at the first print
// that fails, with its error.
class Repeat {
 public:
  Repeat(Terminal& terminal, char32_t codepoint, std::size_t count) noexcept
      : terminal_(terminal), screen_(terminal.screen()), codepoint_(codepoint), remaining_(count) {}

  Result<void> run() noexcept {
    if (!TRY(roundTheCycleAlready())) {
      TRY(settle());
      if (const std::optional<std::size_t> cycle = TRY(findCycle())) remaining_ %= *cycle;
    }
    return print(remaining_);
  }

 private:
  Result<void> print(std::size_t n) noexcept {
    for (; n > 0 && remaining_ > 0; --n) {
      --remaining_;
      TRY(terminal_.print(codepoint_));
    }
    return {};
  }

  // A screen that shows what the prints write already, as an earlier REP
  // leaves it: within a row or two of prints the cursor is back where it
  // was and the screen as it was, so the count is cut at once.
  Result<bool> roundTheCycleAlready() noexcept {
    // Worth it when the prints it may save cost more than the cells it
    // compares: a print costs about as much as comparing a dozen.
    if (remaining_ * 12 < PrintCycleImage::cellsCompared(terminal_)) return false;
    const std::optional<PrintCycleImage> image = PrintCycleImage::take(terminal_);
    if (!image) return false;
    const RepeatState start = repeatState(screen_);
    const std::size_t few_rows = 2 * (std::size_t(terminal_.cols) + Page::max_grapheme_codepoints);
    for (std::size_t printed = 1; printed <= few_rows && remaining_ > 0; ++printed) {
      TRY(print(1));
      if (repeatState(screen_) != start) continue;
      if (!image->matches(terminal_, printed)) return false;
      remaining_ %= printed;
      return true;
    }
    return false;
  }

  // Once the cursor has wrapped more often than there are rows, every row it
  // can reach holds the character, and further prints go round one cycle: a
  // row written again, scrolled up or not.
  Result<void> settle() noexcept {
    // A cursor that cannot wrap settles within this many prints too: two per
    // cell, as regional indicators pair up in one.
    const std::size_t most_to_settle = 2 * (std::size_t(terminal_.rows) + 1) * terminal_.cols;
    std::size_t wraps = 0;
    for (std::size_t printed = 0; remaining_ > 0 && wraps <= terminal_.rows && printed < most_to_settle;
         ++printed) {
      const std::uint16_t x = screen_.cursor.x;
      TRY(print(1));
      if (screen_.cursor.x < x) ++wraps;
    }
    return {};
  }

  // Brent's method over the cursor's state: the length of a cycle of the
  // state, the prints stopping where one has just closed; none when the
  // count ran out first.
  Result<std::optional<std::size_t>> findCycle() noexcept {
    RepeatState mark = repeatState(screen_);
    std::size_t power = 1;
    std::size_t since_mark = 0;
    while (remaining_ > 0) {
      TRY(print(1));
      ++since_mark;
      const RepeatState now = repeatState(screen_);
      if (now == mark) return since_mark;
      if (since_mark == power) {
        mark = now;
        power *= 2;
        since_mark = 0;
      }
    }
    return std::nullopt;
  }

  Terminal& terminal_;
  Screen& screen_;
  const char32_t codepoint_;
  std::size_t remaining_;
};

}  // namespace

void StreamHandler::printRepeat(std::uint16_t count) noexcept {
  if (!terminal.previous_char) return;
  Repeat repeat(terminal, *terminal.previous_char, std::max<std::size_t>(count, 1));
  if (const Result<void> printed = repeat.run(); !printed) report("print_repeat", printed);
}

}  // namespace nimbrel::terminal
