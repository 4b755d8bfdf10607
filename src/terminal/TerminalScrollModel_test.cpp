// Index, scroll regions and delete lines on a terminal 1000 columns wide,
// where a page holds 47 rows and the active area always spans pages,
// checked after every step against a plain grid of cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "support/TestAllocators.h"
#include "terminal/Terminal.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;

constexpr std::uint16_t cols = 1000;
constexpr std::uint16_t rows = 60;

struct GridCell {
  char32_t text = 0;
  Style style;  // for a blank in a background colour, that colour only
  bool coloured_blank = false;

  bool operator==(const GridCell&) const = default;
};

using GridRow = std::vector<GridCell>;

// What the terminal should show, by the plain rules of each operation.
struct Grid {
  explicit Grid(bool scrollback) : scrollback(scrollback), active(rows, GridRow(cols)) {}

  GridCell blank() const {
    if (cursor_style.bg_color.tag == Style::Color::Tag::none) return {};
    Style background;
    background.bg_color = cursor_style.bg_color;
    return {0, background, true};
  }

  // Rows [top, bottom] move up by `n` within the columns [left, right].
  void shiftUp(std::uint16_t top, std::size_t n) {
    for (std::size_t y = top; y <= region.bottom; ++y) {
      for (std::size_t x = region.left; x <= region.right; ++x) {
        active[y][x] = y + n <= region.bottom ? active[y + n][x] : blank();
      }
    }
  }

  bool fullWidth() const { return region.left == 0 && region.right == cols - 1; }

  // One row up from the region's top; the top row goes into the
  // scrollback when the region starts at the screen's top-left corner.
  void scrollRegionOnce() {
    if (scrollback && region.top == 0 && fullWidth()) history.push_back(active[0]);
    shiftUp(region.top, 1);
  }

  void index() {
    if (y < region.top || y > region.bottom) {
      if (y + 1 < rows) ++y;
    } else if (y < region.bottom) {
      ++y;
    } else if (x >= region.left && x <= region.right) {
      scrollRegionOnce();
    }
  }

  void deleteLines(std::size_t n) {
    if (n == 0 || y < region.top || y > region.bottom || x < region.left || x > region.right) return;
    shiftUp(y, n);
    x = region.left;
  }

  void scrollUp(std::size_t n) {
    if (region.top == 0 && fullWidth()) {
      for (std::size_t i = 0; i < std::min<std::size_t>(n, region.bottom + 1u); ++i) scrollRegionOnce();
    } else {
      const std::uint16_t kept_x = x;
      const std::uint16_t kept_y = y;
      x = region.left;
      y = region.top;
      deleteLines(n);
      x = kept_x;
      y = kept_y;
    }
  }

  bool scrollback;
  std::vector<GridRow> active;
  std::vector<GridRow> history;
  ScrollingRegion region{.top = 0, .bottom = rows - 1, .left = 0, .right = cols - 1};
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  Style cursor_style;
};

GridCell readGridCell(const Page& page, const Cell& cell) {
  GridCell found;
  switch (cell.contentTag()) {
    case Cell::ContentTag::codepoint:
    case Cell::ContentTag::codepoint_grapheme:
      found.text = cell.codepoint();
      if (cell.styleId() != 0) found.style = page.styles.get(page.memory.data(), cell.styleId());
      break;
    case Cell::ContentTag::bg_color_palette:
      found.style.bg_color = Style::Color::fromPalette(cell.colorPalette());
      found.coloured_blank = true;
      break;
    case Cell::ContentTag::bg_color_rgb:
      found.style.bg_color = Style::Color::fromRgb(cell.colorRgb());
      found.coloured_blank = true;
      break;
  }
  return found;
}

GridRow readGridRow(const Screen& screen, point::Point point) {
  const Pin pin = *screen.pages.pin(point);
  const Page& page = pin.node->page;
  GridRow row;
  for (const Cell& cell : page.getCells(page.getRow(pin.y))) row.push_back(readGridCell(page, cell));
  return row;
}

// The first difference between the screen and the grid, or none.
std::optional<std::string> compare(const Screen& screen, const Grid& grid) {
  if (screen.cursor.x != grid.x || screen.cursor.y != grid.y) {
    return fmt::format("cursor at {},{}, grid cursor at {},{}", screen.cursor.x, screen.cursor.y, grid.x, grid.y);
  }
  const std::uint64_t history_rows = screen.pages.total_rows - rows;
  if (history_rows != grid.history.size()) {
    return fmt::format("{} history rows, the grid has {}", history_rows, grid.history.size());
  }
  for (std::uint32_t y = 0; y < rows; ++y) {
    const GridRow row = readGridRow(screen, {point::Tag::active, 0, y});
    const auto [found, expected] = std::ranges::mismatch(row, grid.active[y]);
    if (found != row.end()) {
      return fmt::format("row {} column {}: U+{:04X} where the grid has U+{:04X}", y, found - row.begin(),
                         std::uint32_t(found->text), std::uint32_t(expected->text));
    }
  }
  return std::nullopt;
}

// A terminal with marked rows and its grid, on the primary screen or the
// alternate one, driven in step.
class ModelRun {
 public:
  ModelRun(bool alternate, std::uint32_t seed)
      : terminal_(*Terminal::init(allocator_, {.cols = cols, .rows = rows})), grid_(!alternate), random_(seed) {
    if (alternate) {
      EXPECT_TRUE(terminal_.selectScreen(ScreenKey::alternate));
    }
    markRows();
  }

  Terminal& terminal() { return terminal_; }
  const Grid& grid() const { return grid_; }

  // The first broken invariant or difference from the grid, or none.
  std::optional<std::string> check() const {
    if (auto broken = checkIntegrity(terminal_.screen())) return broken;
    return compare(terminal_.screen(), grid_);
  }

  void setRegion(const ScrollingRegion& region) {
    terminal_.scrolling_region = region;
    grid_.region = region;
  }

  void index() {
    ASSERT_TRUE(terminal_.index());
    grid_.index();
  }

  void writeCell(std::uint16_t x, std::uint16_t y, char32_t text, const Style& style) {
    Screen& screen = terminal_.screen();
    setCursorStyle(style);
    screen.cursorAbsolute(grid::Row(y), grid::Column(x));
    ASSERT_TRUE(writeAtCursor(screen, text));
    grid_.active[y][x] = {text, style, false};
    placeCursor(grid_.x, grid_.y);
  }

  void setCursorStyle(const Style& style) {
    Screen& screen = terminal_.screen();
    screen.cursor.style = style;
    ASSERT_TRUE(screen.manualStyleUpdate());
    grid_.cursor_style = style;
  }

  void placeCursor(std::uint16_t x, std::uint16_t y) {
    terminal_.screen().cursorAbsolute(grid::Row(y), grid::Column(x));
    grid_.x = x;
    grid_.y = y;
  }

  void randomStep() {
    switch (pick(0, 9)) {
      case 0:
      case 1:
        for (int i = pick(1, 6); i > 0; --i) {
          writeCell(std::uint16_t(pick(0, cols - 1)), std::uint16_t(pick(0, rows - 1)), U'a' + pick(0, 25),
                    randomStyle());
        }
        break;
      case 2:
        randomRegion();
        break;
      case 3:
        setCursorStyle(pick(0, 3) == 0 ? randomStyle() : Style{});
        placeCursor(std::uint16_t(pick(0, cols - 1)), std::uint16_t(pick(0, rows - 1)));
        break;
      case 4:
        placeCursor(std::uint16_t(pick(grid_.region.left, grid_.region.right)), grid_.region.bottom);
        break;
      case 5:
      case 6:
        index();
        break;
      case 7: {
        const std::size_t n = std::size_t(pick(0, 4) == 0 ? pick(10, 80) : pick(0, 4));
        terminal_.deleteLines(n);
        grid_.deleteLines(n);
        break;
      }
      case 8: {
        const std::size_t n = std::size_t(pick(1, 3));
        ASSERT_TRUE(terminal_.scrollUp(n));
        grid_.scrollUp(n);
        break;
      }
      case 9:
        // More styles on one row than a standard page holds: moving the row
        // into another page makes that page grow.
        for (std::uint16_t x = 0; x < 150; ++x) {
          writeCell(std::uint16_t(300 + x), std::uint16_t(pick(0, rows - 1)), U'#',
                    foreground({std::uint8_t(x), std::uint8_t(pick(0, 255)), 7}));
        }
        break;
    }
  }

 private:
  // Marks at both ends, the middle and the margins of every row.
  void markRows() {
    for (std::uint16_t y = 0; y < rows; ++y) {
      for (const std::uint16_t x : {0, 1, 2, 499, 997, 998, 999}) writeCell(x, y, U'A' + y % 26, {});
    }
  }

  int pick(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

  Style randomStyle() {
    Style style;
    switch (pick(0, 3)) {
      case 0:
        style.fg_color = Style::Color::fromPalette(std::uint8_t(pick(0, 15)));
        break;
      case 1:
        style.bg_color = Style::Color::fromPalette(std::uint8_t(pick(0, 15)));
        break;
      case 2:
        style.bg_color = Style::Color::fromRgb({std::uint8_t(pick(0, 255)), 40, 50});
        break;
      case 3:
        style.flags.set(Style::Flag::bold, true);
        break;
    }
    return style;
  }

  // Page boundaries, a page's first row and one-row regions come up often.
  void randomRegion() {
    static constexpr int edges[] = {0, 1, 45, 46, 47, 48, 58, 59};
    const auto row = [&] { return pick(0, 2) == 0 ? edges[pick(0, 7)] : pick(0, rows - 1); };
    int top = row();
    int bottom = row();
    if (top > bottom) std::swap(top, bottom);
    ScrollingRegion region{.top = std::uint16_t(top), .bottom = std::uint16_t(bottom), .left = 0, .right = cols - 1};
    if (pick(0, 1) == 0) {
      int left = pick(0, cols - 1);
      int right = pick(0, cols - 1);
      if (left > right) std::swap(left, right);
      region.left = std::uint16_t(left);
      region.right = std::uint16_t(right);
    }
    setRegion(region);
  }

  CountingAllocator allocator_;
  Terminal terminal_;
  Grid grid_;
  std::mt19937 random_;
};

TEST(TerminalScrollModel, MatchesTheGridAfterEveryStep) {
  for (const bool alternate : {false, true}) {
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << (alternate ? " on the alternate screen" : ""));
      ModelRun run(alternate, seed);
      for (int step = 0; step < 300; ++step) {
        ASSERT_NO_FATAL_FAILURE(run.randomStep());
        ASSERT_EQ(run.check(), std::nullopt) << "step " << step;
      }
      const std::vector<GridRow>& history = run.grid().history;
      for (std::uint32_t y = 0; y < history.size(); ++y) {
        ASSERT_EQ(readGridRow(run.terminal().screen(), {point::Tag::history, 0, y}), history[y]) << "history row " << y;
      }
    }
  }
}

// Line feeds at the bottom of a region that starts at the top: the blank
// row crosses page boundaries while the rows below keep their places, for
// every bottom around the pages' edges.
TEST(TerminalScrollModel, RegionFromTheTopKeepsTheRowsBelow) {
  for (const std::uint16_t bottom : {0, 1, 45, 46, 47, 48, 57, 58}) {
    for (const bool alternate : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "bottom " << bottom << (alternate ? " on the alternate screen" : ""));
      ModelRun run(alternate, 0);
      run.setRegion({.top = 0, .bottom = bottom, .left = 0, .right = cols - 1});
      run.placeCursor(500, bottom);
      // Enough line feeds that the page boundaries pass through the region.
      for (int step = 0; step < 70; ++step) {
        ASSERT_NO_FATAL_FAILURE(run.index());
        ASSERT_EQ(run.check(), std::nullopt) << "step " << step;
      }
    }
  }
}

// A one-row region is its own erased row; on a page's first row (47) the
// cursor's pin stays on it rather than moving up with its row.
TEST(TerminalScrollModel, OneRowRegionAroundAPageBoundary) {
  for (const std::uint16_t row : {46, 47, 48}) {
    for (const bool coloured : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "row " << row << (coloured ? " with a background" : ""));
      ModelRun run(false, 0);
      Style background;
      if (coloured) background.bg_color = Style::Color::fromPalette(3);
      run.setCursorStyle(background);
      run.setRegion({.top = row, .bottom = row, .left = 0, .right = cols - 1});
      run.placeCursor(5, row);
      ASSERT_NO_FATAL_FAILURE(run.index());
      ASSERT_EQ(run.check(), std::nullopt);
    }
  }
}

}  // namespace
}  // namespace nimbrel::terminal
