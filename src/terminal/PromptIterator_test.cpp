/*
 * Checks the iterator by the screen rows it yields. Rows builds a list with chosen prompt marks
 * and runs an iterator to its end, turning each pin back into a row number. The tests compare
 * those numbers with the expected ones for both directions, with and without a limit, and for
 * continuation rows that reach the top of the list.
 */
#include "terminal/PromptIterator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "terminal/PageList.h"

namespace nimbrel::terminal {
namespace {

using Direction = PromptIterator::Direction;
using Mark = Row::SemanticPrompt;

// 20 rows of 10000 columns, 4 to a page, so prompts and runs of
// continuation rows cross pages.
class Rows {
 public:
  explicit Rows(std::vector<std::pair<std::uint32_t, Mark>> marks) {
    EXPECT_TRUE(list.init());
    while (list.total_rows < 20) EXPECT_TRUE(list.grow());
    for (const auto& [row, mark] : marks) {
      const Pin pin = at(row);
      pin.node->page.getRow(pin.y).setSemanticPrompt(mark);
    }
  }

  // The row must exist, because the result of pin is dereferenced unchecked.
  Pin at(std::uint32_t row) const { return *list.pin({point::Tag::screen, 0, row}); }

  // The rows of the prompts found, in order.
  std::vector<std::uint32_t> found(PromptIterator prompts) const {
    // The iterator is taken by value, so running it to its end does not touch the caller's.
    std::vector<std::uint32_t> rows;
    while (const std::optional<Pin> prompt = prompts.next()) {
      EXPECT_EQ(prompt->x, 0);
      rows.push_back(list.pointFromPin(point::Tag::screen, *prompt)->y);
    }
    EXPECT_EQ(prompts.next(), std::nullopt) << "an ended iterator stays ended";
    return rows;
  }

  PageList list{heapAllocator(), 10000, 3, std::numeric_limits<std::size_t>::max()};
};

// Mark(3) on row 8 makes sure that a first row is recognised by either of its two marks.
TEST(PromptIterator, FindsPromptsByTheirMarks) {
  // 2 with 3 and 4; 8 (marked 3) with 9; 12 a continuation under an
  // unmarked row; 18.
  const Rows rows({{2, Mark::prompt},
                   {3, Mark::prompt_continuation},
                   {4, Mark::prompt_continuation},
                   {8, Mark(3)},
                   {9, Mark::prompt_continuation},
                   {12, Mark::prompt_continuation},
                   {18, Mark::prompt}});
  struct Case {
    const char* reason;
    std::uint32_t start;
    Direction direction;
    std::optional<std::uint32_t> limit;
    std::vector<std::uint32_t> expected;
  };
  // With the limit at 9 going up, 18 comes first, then 12, whose upper neighbour is unmarked. Row
  // 9 is a continuation of 8, but the climb may not pass the limit, so 9 itself is yielded.
  const Case cases[] = {
      {"down: every prompt, continuations skipped", 0, Direction::down, {}, {2, 8, 12, 18}},
      {"down from a continuation row: it starts a prompt", 3, Direction::down, {}, {3, 8, 12, 18}},
      {"down from a prompt row: that prompt first", 8, Direction::down, {}, {8, 12, 18}},
      {"down to a limit on a prompt row", 0, Direction::down, 8, {2, 8}},
      {"down to a limit before a prompt", 0, Direction::down, 7, {2}},
      {"up: runs of continuations climb to their first row", 19, Direction::up, {}, {18, 12, 8, 2}},
      {"up from a continuation row", 4, Direction::up, {}, {2}},
      {"up to a limit inside a run: its topmost row within the limit", 19, Direction::up, 9, {18, 12, 9}},
      {"up to a limit on a first row", 19, Direction::up, 8, {18, 12, 8}},
      {"up to a limit between prompts", 19, Direction::up, 13, {18}},
      {"up from the first row", 0, Direction::up, {}, {}},
      {"down from the last row", 19, Direction::down, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::optional<Pin> limit = c.limit ? std::optional(rows.at(*c.limit)) : std::nullopt;
    Pin start = rows.at(c.start);
    // A column other than 0 gives the column check in found something to catch: a start column
    // leaking into the results would fail there.
    start.x = 7;
    EXPECT_EQ(rows.found(promptIterator(start, c.direction, limit)), c.expected);
  }
}

TEST(PromptIterator, ContinuationsUpToTheFirstRowOfTheList) {
  // Going up, 6 is found first, then 1, from which the climb reaches 0 and runs out of rows, so 0
  // is yielded. Going down, 0 is found first and 1 is skipped as its continuation, which leaves 6.
  const Rows rows({{0, Mark::prompt_continuation}, {1, Mark::prompt_continuation}, {6, Mark::prompt}});
  EXPECT_EQ(rows.found(promptIterator(rows.at(19), Direction::up)), (std::vector<std::uint32_t>{6, 0}));
  EXPECT_EQ(rows.found(promptIterator(rows.at(0), Direction::down)), (std::vector<std::uint32_t>{0, 6}));
}

}  // namespace
}  // namespace nimbrel::terminal
