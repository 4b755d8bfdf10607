// Every allocation that printing makes, failed in turn.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/Terminal.h"
#include "terminal/TestPrint.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using nimbrel::testing::LogCapture;
using ::testing::AnyOf;
using ::testing::Contains;

constexpr Terminal::Options options{.cols = 80, .rows = 24};

Terminal makeTerminal(Allocator& allocator) {
  Terminal terminal = *Terminal::init(allocator, options);
  terminal.modes.set(Mode::grapheme_cluster, true);
  return terminal;
}

std::vector<std::vector<CellContent>> activeRows(const Screen& screen) {
  std::vector<std::vector<CellContent>> rows;
  for (std::uint32_t y = 0; y < screen.rows(); ++y) rows.push_back(activeRow(screen, y));
  return rows;
}

std::u32string repeated(std::u32string_view piece, std::size_t times) {
  std::u32string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Prints `text` into a terminal from `make` again and again, failing the
// first allocation after set-up, then the second, until a run fails none.
// Every failed print must report OutOfMemory and leave the screen intact;
// with `retry` it is printed once more and must succeed then. `after` sees
// each run's terminal and whether an allocation failed in it. Returns how
// many runs had a failure.
template <class Make, class After>
std::size_t walkAllocationFailures(Make make, std::u32string_view text, bool retry, After after) {
  const std::size_t setup = allocationsOf(make);
  for (std::size_t fail_at = setup + 1;; ++fail_at) {
    SCOPED_TRACE(fail_at);
    FailingAllocator allocator(fail_at);
    Terminal terminal = make(allocator);
    for (const char32_t c : text) {
      if (const Result<void> printed = terminal.print(c); !printed) {
        EXPECT_EQ(printed.error(), Error::OutOfMemory);
        EXPECT_SCREEN_INTACT(terminal.screen());
        if (retry) {
          EXPECT_TRUE(terminal.print(c));
        }
      }
    }
    EXPECT_SCREEN_INTACT(terminal.screen());
    after(terminal, allocator.failed());
    if (!allocator.failed()) return fail_at - setup - 1;
  }
}

// A failed print changes nothing that printing it again would not redo, so
// retrying each failure ends in the screen of a run without failures. More
// marks than the page's grapheme memory holds: short clusters growing in
// place, and clusters past the cap whose runs move as they double.
TEST(PrintOutOfMemory, GraphemeGrowthRecoversOnRetry) {
  const std::u32string texts[] = {
      repeated(U"e\u0301\u0302", 700),
      repeated(U"e" + repeated(U"\u0301", Page::max_grapheme_codepoints + 20), 12),
  };
  for (const std::u32string& text : texts) {
    CountingAllocator counting;
    Terminal reference = makeTerminal(counting);
    printChecked(reference, text);
    const auto expected = activeRows(reference.screen());
    const auto sameScreen = [&](const Terminal& terminal, bool) {
      EXPECT_EQ(activeRows(terminal.screen()), expected);
    };
    const std::size_t failed_runs = walkAllocationFailures(makeTerminal, text, true, sameScreen);
    EXPECT_GT(failed_runs, 0u) << "the text must make the page grow";
  }
}

// Conjuncts that grow to two cells, every so often at the last column, where
// they move to the next row with their marks; enough to outgrow the page's
// grapheme memory. A failure may cost a cluster its marks, never the
// screen's consistency.
TEST(PrintOutOfMemory, ClustersMovingToTheNextRow) {
  const std::u32string text = repeated(U"a" + repeated(U"\u0915\u094D\u0937", 40), 20);
  EXPECT_GT(walkAllocationFailures(makeTerminal, text, false, [](const Terminal&, bool) {}), 0u);
}

// The cluster's marks are saved before anything changes: without memory for
// them the cluster stays where it was.
TEST(PrintOutOfMemory, ClusterWithoutMemoryForItsMarksStays) {
  const auto setup = [](Allocator& allocator) {
    Terminal terminal = makeTerminal(allocator);
    moveCursor(terminal, options.cols - 1, 0);
    printChecked(terminal, U"\u0915\u094D");
    return terminal;
  };
  FailingAllocator allocator(allocationsOf(setup) + 1);
  Terminal terminal = setup(allocator);
  EXPECT_EQ(terminal.print(U'\u0937').error(), Error::OutOfMemory);
  ASSERT_SCREEN_INTACT(terminal.screen());
  EXPECT_EQ(activeRow(terminal.screen(), 0).back(), narrow(U"\u0915\u094D"));
  EXPECT_TRUE(terminal.screen().cursor.pending_wrap);
  EXPECT_EQ(activeRow(terminal.screen(), 1)[0], narrow());
}

// Scrolling into new pages: a print whose wrap cannot scroll fails and
// leaves a screen that takes the next print.
TEST(PrintOutOfMemory, WrapThatCannotScroll) {
  const auto setup = [](Allocator& allocator) { return *Terminal::init(allocator, {.cols = 80, .rows = 4}); };
  std::u32string text;
  for (std::size_t i = 0; i < 3000 * 80; ++i) text += char32_t('a' + i % 26);
  EXPECT_GT(walkAllocationFailures(setup, text, false, [](const Terminal&, bool) {}), 0u);
}

// A hyperlink that cannot be recorded is dropped for that cell and the print
// succeeds. When the growth fails later, on registering the cursor's link in
// the grown page, the cursor loses its link instead.
TEST(PrintOutOfMemory, HyperlinkThatCannotBeRecordedIsLeftOff) {
  const auto setup = [](Allocator& allocator) {
    Terminal terminal = makeTerminal(allocator);
    if (!terminal.screen().startHyperlink("https://example.com", std::nullopt)) std::abort();
    return terminal;
  };
  const std::string cell_left_off =
      "warning(terminal): error reallocating for more hyperlink space, ignoring hyperlink err=error.OutOfMemory";
  const std::string cursor_link_lost =
      "warning(screen): (Screen.increaseCapacity) Failed to add cursor hyperlink back to page, err=error.OutOfMemory";
  LogCapture log;
  bool left_off_once = false;
  const std::u32string text(std::size_t{options.cols} * options.rows - 1, U'x');
  const std::size_t failed_runs = walkAllocationFailures(setup, text, false, [&](const Terminal&, bool failed) {
    if (failed) {
      EXPECT_THAT(log.lines(), Contains(AnyOf(cell_left_off, cursor_link_lost)));
    }
    left_off_once = left_off_once || std::ranges::count(log.lines(), cell_left_off) == 1;
    log.clear();
  });
  EXPECT_GT(failed_runs, 0u) << "the links must make the page grow";
  EXPECT_TRUE(left_off_once);
}

}  // namespace
}  // namespace nimbrel::terminal
