// Every allocation that scrolling and the page growth it causes make fails
// in turn, once or for good: each step reports its error or ends early, the
// screen stays consistent after every step, and nothing leaks.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/Terminal.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::FailingAllocator;
using nimbrel::testing::LogCapture;

// One operation of a script; its errors are expected and ignored.
using Step = std::function<void(Terminal&)>;

constexpr std::uint16_t cols = 1000;  // 47 rows a page
constexpr std::uint16_t rows = 60;

void walkFailures(const std::vector<Step>& steps) {
  for (const bool for_good : {false, true}) {
    for (std::size_t fail_at = 1;; ++fail_at) {
      FailingAllocator allocator(fail_at, for_good);
      {
        LogCapture log;
        Result<Terminal> terminal =
            Terminal::init(allocator, {.cols = cols, .rows = rows, .scrollback_limit = 4 * std_page_size});
        for (std::size_t step = 0; terminal && step < steps.size(); ++step) {
          steps[step](*terminal);
          ASSERT_SCREEN_INTACT(terminal->screen()) << "failing from allocation " << fail_at << " at step " << step;
        }
      }
      ASSERT_EQ(allocator.live_bytes, 0u) << "failing from allocation " << fail_at;
      if (!allocator.failed()) break;
    }
  }
}

// A row with more styles than a standard page holds, all within the margins
// used below: moving it into another page makes that page grow past a
// standard block.
Step writeStyledRow(std::uint16_t y) {
  return [=](Terminal& terminal) {
    Screen& screen = terminal.screen();
    for (std::uint16_t x = 100; x < 400; ++x) {
      screen.cursorAbsolute(grid::Row(y), grid::Column(x));
      screen.cursor.style = foreground({std::uint8_t(x), std::uint8_t(x >> 8), 9});
      if (!screen.manualStyleUpdate()) continue;
      (void)writeAtCursor(screen, U'S');
    }
    screen.cursor.style = {};
    (void)screen.manualStyleUpdate();
  };
}

Step region(ScrollingRegion region) {
  return [=](Terminal& terminal) { terminal.scrolling_region = region; };
}

Step indexAt(std::uint16_t x, std::uint16_t y, int times) {
  return [=](Terminal& terminal) {
    terminal.screen().cursorAbsolute(grid::Row(y), grid::Column(x));
    for (int i = 0; i < times; ++i) (void)terminal.index();
  };
}

Step deleteLinesAt(std::uint16_t x, std::uint16_t y, std::size_t n) {
  return [=](Terminal& terminal) {
    terminal.screen().cursorAbsolute(grid::Row(y), grid::Column(x));
    terminal.deleteLines(n);
  };
}

constexpr ScrollingRegion fullWidth(std::uint16_t top, std::uint16_t bottom) {
  return {.top = top, .bottom = bottom, .left = 0, .right = cols - 1};
}

// A region from the top: the blank row moves up through the pages, the
// first page's last row, styled, into the second page, which must grow.
TEST(TerminalScrollOutOfMemory, RegionFromTheTop) {
  walkFailures({writeStyledRow(46), region(fullWidth(0, 30)), indexAt(3, 30, 2)});
}

// Delete lines copies a styled row of the second page into the first.
TEST(TerminalScrollOutOfMemory, DeleteLines) {
  walkFailures({writeStyledRow(49), region(fullWidth(10, 55)), deleteLinesAt(5, 44, 3)});
}

// The same within left and right margins.
TEST(TerminalScrollOutOfMemory, DeleteLinesWithinMargins) {
  walkFailures({writeStyledRow(47), region({.top = 10, .bottom = 58, .left = 100, .right = 900}), indexAt(500, 58, 1)});
}

// New pages at the bottom, a grown one among them, and the oldest pruned at
// the budget.
TEST(TerminalScrollOutOfMemory, Scrollback) {
  walkFailures({writeStyledRow(59), indexAt(0, rows - 1, 150), writeStyledRow(59), indexAt(0, rows - 1, 100)});
}

// The alternate screen keeps no scrollback: rows move up through the pages,
// a styled one into a page that cannot hold its styles.
TEST(TerminalScrollOutOfMemory, AlternateScreen) {
  walkFailures({
      [](Terminal& terminal) { (void)terminal.selectScreen(ScreenKey::alternate); },
      writeStyledRow(47),
      indexAt(0, rows - 1, 2),
      writeStyledRow(46),
      region(fullWidth(0, 50)),
      indexAt(0, 50, 3),
  });
}

}  // namespace
}  // namespace nimbrel::terminal
