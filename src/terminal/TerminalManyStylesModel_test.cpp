// Output with a new colour on every character, through a scrollback limit
// that drops pages many times over: pages after the first hold fewer rows
// with a smaller style set, and the screen still keeps exactly the last rows
// written, each with its colours, in no more memory per row than pages of
// the standard row count would take.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "terminal/PageList.h"
#include "terminal/PageListIntegrity.h"
#include "terminal/Terminal.h"
#include "terminal/TerminalStream.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {
namespace {

constexpr std::uint16_t cols = 80;
constexpr std::uint16_t rows = 24;
constexpr std::uint32_t lines = 1200;

// The colour of column x on output line `line`: distinct for every cell.
Rgb colourOf(std::uint32_t line, std::uint32_t x) {
  const std::uint32_t n = line * cols + x;
  return {std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)};
}

char32_t letterOf(std::uint32_t line, std::uint32_t x) { return U'a' + (line + x) % 26; }

std::string outputLine(std::uint32_t line) {
  std::string out;
  for (std::uint32_t x = 0; x < cols; ++x) {
    const Rgb rgb = colourOf(line, x);
    out += fmt::format("\x1b[38;2;{};{};{}m{}", rgb.r, rgb.g, rgb.b, char(letterOf(line, x)));
  }
  // The last line stays on the cursor's row.
  return line + 1 < lines ? out + "\r\n" : out;
}

// The first cell of screen row `y` that differs from output line `line`.
std::optional<std::string> differs(const Screen& screen, std::uint32_t y, std::uint32_t line) {
  const Pin pin = *screen.pages.pin({point::Tag::screen, 0, y});
  const Page& page = pin.node->page;
  const auto cells = page.getCells(page.getRow(pin.y));
  for (std::uint32_t x = 0; x < cols; ++x) {
    const Cell& cell = cells[x];
    Style expected;
    expected.fg_color = Style::Color::fromRgb(colourOf(line, x));
    if (cell.codepoint() != letterOf(line, x) || cell.styleId() == 0 ||
        !(page.styles.get(page.memory.data(), cell.styleId()) == expected)) {
      return fmt::format("row {} column {} is not line {}'s", y, x, line);
    }
  }
  return std::nullopt;
}

TEST(TerminalManyStyles, KeepsTheLastRowsInPagesOfFewerRowsAndNoMoreMemoryPerRow) {
  constexpr std::uint64_t scrollback_limit = 2'000'000;
  Terminal terminal = *Terminal::init(heapAllocator(), {.cols = cols, .rows = rows, .scrollback_limit = scrollback_limit});
  TerminalStream stream{StreamHandler(terminal)};
  for (std::uint32_t line = 0; line < lines; ++line) stream.nextSlice(outputLine(line));

  const Screen& screen = terminal.screen();
  const PageList& pages = screen.pages;
  EXPECT_EQ(checkIntegrity(pages), std::nullopt);
  EXPECT_SCREEN_INTACT(screen);
  // Pages were dropped, and what is left is the end of the output, row by row.
  ASSERT_LT(pages.total_rows, lines);
  const std::uint64_t first_kept = lines - pages.total_rows;
  for (std::uint32_t y = 0; y < pages.total_rows; ++y) {
    ASSERT_EQ(differs(screen, y, std::uint32_t(first_kept + y)), std::nullopt);
  }

  // A page of the standard rows whose style set holds their styles.
  Page::Capacity standard = PageList::pageCapacity(cols);
  std::uint32_t table = standard.styles;
  while (StyleSet::layout(table).cap < std::uint32_t{standard.rows} * cols) table *= 2;
  standard.styles = std::uint16_t(std::min<std::uint32_t>(table, 0xFFFF));
  const double standard_bytes_per_row = double(PageList::blockSizeFor(standard)) / standard.rows;

  // The last page is still being written; every other one is full.
  int full_pages = 0;
  for (const PageList::Node* node = pages.first; node != pages.last; node = node->next, ++full_pages) {
    const Page& page = node->page;
    EXPECT_EQ(page.capacity.styles, PageList::cached_styles);
    EXPECT_LT(page.capacity.rows, standard.rows);
    EXPECT_EQ(page.size.rows, page.capacity.rows);
    EXPECT_LE(double(PageList::blockSize(page)) / page.size.rows, standard_bytes_per_row);
  }
  EXPECT_GE(full_pages, 2);
}

}  // namespace
}  // namespace nimbrel::terminal
