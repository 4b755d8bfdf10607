/*
 * Exercises the scroll requests a PageList takes and checks where its viewport ends up. Rows
 * builds a small list, show() puts the viewport into a chosen state by writing the list's fields,
 * and shown() reads that state back as a comparable value. A test sets the start, sends one
 * request through scroll(), then compares the result and runs the integrity check. The last test
 * works on a bare list with many pages and compares requests that start from a cached offset with
 * the same requests made from the active area.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "terminal/PageList.h"
#include "terminal/PageListIntegrity.h"

namespace nimbrel::terminal {
namespace {

using Viewport = PageList::Viewport;
using Mark = Row::SemanticPrompt;
using point::Tag;

// checkIntegrity yields nullopt when it finds nothing to report. As a macro, it makes a failure
// point at the test's own line.
#define EXPECT_INTACT(list) EXPECT_EQ(checkIntegrity(list), std::nullopt)

constexpr std::size_t no_limit = std::numeric_limits<std::size_t>::max();
constexpr std::int64_t most_negative = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t most_positive = std::numeric_limits<std::int64_t>::max();

// Where the viewport stands: its kind, its top row counted from the list's
// first row, and a pinned viewport's cached offset.
struct Shown {
  Viewport viewport = Viewport::active;
  std::uint64_t top = 0;
  std::optional<std::uint64_t> cached;

  // Compares the cached offset too, so pinned(5) and pinned(5, 5) are different results.
  bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Shown.
void PrintTo(const Shown& shown, std::ostream* out) {
  *out << "viewport " << int(shown.viewport) << " top " << shown.top << " cached "
       << (shown.cached ? std::to_string(*shown.cached) : "none");
}

Shown active(std::uint64_t top) { return {Viewport::active, top, std::nullopt}; }
Shown top() { return {Viewport::top, 0, std::nullopt}; }
// Without a second argument this is a pin whose row offset is not known.
Shown pinned(std::uint64_t top, std::optional<std::uint64_t> cached = std::nullopt) {
  return {Viewport::pin, top, cached};
}

// Rows of 10000 columns, 4 to a page, under a 3-row active area.
class Rows {
 public:
  // init() already supplies the 3 active rows, so a total below 3 still gives 3. Growth adds one
  // row at a time; with no_limit no page is pruned, which keeps row numbers counted from the same
  // first row.
  explicit Rows(std::uint64_t total, std::size_t max_size = no_limit) : list(heapAllocator(), 10000, 3, max_size) {
    EXPECT_TRUE(list.init());
    while (list.total_rows < total) EXPECT_TRUE(list.grow());
  }

  // The row must exist: the result of pin() is dereferenced without a check.
  Pin at(std::uint64_t row) const { return *list.pin({Tag::screen, 0, std::uint32_t(row)}); }

  void mark(std::uint64_t row, Mark mark) {
    // The pin turns a list row into a page and a row within it: row 18 is y 2 on the fifth page,
    // as 4 * 4 + 2 = 18.
    const Pin pin = at(row);
    pin.node->page.getRow(pin.y).setSemanticPrompt(mark);
  }

  // Sets the state without calling scroll(), so a start position does not depend on the code being
  // tested. The cached offset is stored as given and must match the pin's row.
  void show(const Shown& shown) {
    list.viewport = shown.viewport;
    if (shown.viewport == Viewport::pin) list.moveTrackedPin(list.viewport_pin, at(shown.top));
    list.viewport_pin_row_offset = shown.cached;
  }

  Shown shown() const {
    // The top row is worked out from the viewport's top-left pin, while the cached offset is
    // reported as stored, so a comparison catches a cache that disagrees with the pin.
    const std::uint64_t top = list.pointFromPin(Tag::screen, list.topLeftPin(Tag::viewport))->y;
    // An offset may linger after the viewport stops being a pin; it is left out here because it
    // then says nothing about what is shown.
    return {list.viewport, top, list.viewport == Viewport::pin ? list.viewport_pin_row_offset : std::nullopt};
  }

  PageList list;
};

// 20 rows, the active area 17 to 19. Prompts: 2 with 3 and 4; 8 (marked
// 3) with 9; 12 a continuation under an unmarked row; 18 in the active area.
constexpr std::pair<std::uint64_t, Mark> prompt_marks[] = {
    {2, Mark::prompt}, {3, Mark::prompt_continuation}, {4, Mark::prompt_continuation}, {8, Mark(3)},
    {9, Mark::prompt_continuation}, {12, Mark::prompt_continuation}, {18, Mark::prompt},
};

struct WithPrompts : Rows {
  WithPrompts() : Rows(20) {
    // The loop variable hides the method of the same name, hence this->.
    for (const auto& [row, mark] : prompt_marks) this->mark(row, mark);
  }
};

struct Case {
  const char* reason;
  Shown start;
  PageList::Scroll request;
  Shown expected;
};

TEST(PageListScroll, RequestsMoveTheViewport) {
  // Row 0 can be shown in two ways: DeltaRow{-5} from row 5 leaves a pin there, while DeltaRow{-6}
  // or Row{0} gives the top. Row moves keep a known cache in step (5 - 3 = 2), but a prompt jump
  // that moves a pin drops it. Prompts down from the top are met at 2, 8, 12 and 18, the last of
  // which lies in the active area and so shows row 17.
  const Case cases[] = {
      {"row 0 is the top", active(17), scroll::Row{0}, top()},
      {"row total - rows is the active area", pinned(5, 5), scroll::Row{17}, active(17)},
      {"a row past the end is the active area", top(), scroll::Row{most_positive}, active(17)},
      {"a row above the active area pins it and caches it", active(17), scroll::Row{16}, pinned(16, 16)},
      {"a cached viewport moves by the difference", pinned(5, 5), scroll::Row{9}, pinned(9, 9)},
      {"a cached viewport moves up by the difference", pinned(9, 9), scroll::Row{1}, pinned(1, 1)},
      {"an uncached pin counts afresh", pinned(5), scroll::Row{9}, pinned(9, 9)},
      {"from the bottom half it counts up from the end", top(), scroll::Row{13}, pinned(13, 13)},
      {"active", pinned(5, 5), scroll::Active{}, active(17)},
      {"top", pinned(5, 5), scroll::Top{}, top()},

      {"rows down from the active area: nothing", active(17), scroll::DeltaRow{4}, active(17)},
      {"rows up from the active area", active(17), scroll::DeltaRow{-2}, pinned(15)},
      {"rows up past the first row: the top", active(17), scroll::DeltaRow{-100}, top()},
      {"the most negative delta saturates", active(17), scroll::DeltaRow{most_negative}, top()},
      {"rows up from the top: nothing", top(), scroll::DeltaRow{-1}, top()},
      {"rows down from the top", top(), scroll::DeltaRow{3}, pinned(3)},
      {"rows down from the top into the active area", top(), scroll::DeltaRow{17}, active(17)},
      {"rows down from the top past the end", top(), scroll::DeltaRow{most_positive}, active(17)},
      {"a pin moves up and keeps its cache", pinned(5, 5), scroll::DeltaRow{-3}, pinned(2, 2)},
      {"a pin moves down and keeps its cache", pinned(5, 5), scroll::DeltaRow{6}, pinned(11, 11)},
      {"an uncached pin stays uncached", pinned(5), scroll::DeltaRow{-3}, pinned(2)},
      {"a pin may reach the first row", pinned(5, 5), scroll::DeltaRow{-5}, pinned(0, 0)},
      {"a pin above the first row: the top", pinned(5, 5), scroll::DeltaRow{-6}, top()},
      {"the most negative delta from a pin", pinned(5, 5), scroll::DeltaRow{most_negative}, top()},
      {"one down from the last scrollback row: active", pinned(16, 16), scroll::DeltaRow{1}, active(17)},
      {"a pin past the end: active", pinned(5, 5), scroll::DeltaRow{most_positive}, active(17)},
      {"zero rows from a pin: nothing", pinned(5, 5), scroll::DeltaRow{0}, pinned(5, 5)},

      {"a pin on the first row is the top", pinned(5, 5), Pin{}, top()},
      {"a pin in the active area", top(), Pin{}, active(17)},
      {"a pin in the scrollback", top(), Pin{}, pinned(6)},

      {"a prompt up from a prompt row", pinned(8, 8), scroll::DeltaPrompt{-1}, pinned(2)},
      {"a prompt down skips the rest of the current one", pinned(2, 2), scroll::DeltaPrompt{1}, pinned(8)},
      {"down from a continuation row skips the rest too", pinned(3), scroll::DeltaPrompt{1}, pinned(8)},
      {"two prompts down from the top", top(), scroll::DeltaPrompt{2}, pinned(8)},
      {"a continuation under an unmarked row counts", pinned(8), scroll::DeltaPrompt{1}, pinned(12)},
      {"a prompt in the active area shows it", pinned(12), scroll::DeltaPrompt{1}, active(17)},
      {"fewer prompts than asked: the last one found", pinned(9), scroll::DeltaPrompt{-5}, pinned(2)},
      {"far fewer prompts: the last one found", top(), scroll::DeltaPrompt{most_positive}, active(17)},
      {"up from the active area climbs a continuation run", active(17), scroll::DeltaPrompt{-1}, pinned(12)},
      {"two prompts up from the active area", active(17), scroll::DeltaPrompt{-2}, pinned(8)},
      {"the most negative count", active(17), scroll::DeltaPrompt{most_negative}, pinned(2)},
      {"up from the top: nothing", top(), scroll::DeltaPrompt{-1}, top()},
      {"no prompt above: nothing", pinned(2, 2), scroll::DeltaPrompt{-1}, pinned(2, 2)},
      {"zero prompts: nothing", pinned(5, 5), scroll::DeltaPrompt{0}, pinned(5, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // A new list for each case, so no viewport or cache carries over.
    WithPrompts rows;
    rows.show(c.start);
    // Confirms that the start state took hold before the request is judged by its outcome.
    ASSERT_EQ(rows.shown(), c.start);
    // A copy, because a pin can only be filled in once this case's list exists.
    PageList::Scroll request = c.request;
    // The pins of the table name rows by their expected top.
    if (auto* pin = std::get_if<Pin>(&request)) *pin = rows.at(c.expected.top);
    rows.list.scroll(request);
    EXPECT_EQ(rows.shown(), c.expected);
    EXPECT_INTACT(rows.list);
  }
}

// Six rows put the active area at row 3, so five up overshoots the first row by two.
TEST(PageListScroll, ThreeRowsOfScrollbackFiveUpIsTheTop) {
  Rows rows(6);
  rows.list.scroll(scroll::DeltaRow{-5});
  EXPECT_EQ(rows.shown(), top());
  EXPECT_INTACT(rows.list);
}

// Unlike Row{0} or a pin request for the first row, a prompt found there leaves an uncached pin.
TEST(PageListScroll, APromptOnTheFirstRowIsAPinNotTheTop) {
  WithPrompts rows;
  rows.mark(0, Mark::prompt);
  rows.show(pinned(2, 2));
  rows.list.scroll(scroll::DeltaPrompt{-1});
  EXPECT_EQ(rows.shown(), pinned(0));
  EXPECT_INTACT(rows.list);
}

// With 3 rows in all, the active area starts at row 0, where the top and a pin would stand as
// well; active is expected to win, even for scroll::Top.
TEST(PageListScroll, WithoutScrollbackEveryRequestShowsTheActiveArea) {
  const PageList::Scroll requests[] = {scroll::Top{},           scroll::Row{1}, scroll::DeltaRow{-1},
                                       scroll::DeltaPrompt{-1}, scroll::Active{}, Pin{}};
  for (const PageList::Scroll& request : requests) {
    SCOPED_TRACE(request.index());
    Rows rows(3, 0);
    // Gives the prompt request something to find on the only row where it could matter.
    rows.mark(0, Mark::prompt);
    PageList::Scroll sent = request;
    if (auto* pin = std::get_if<Pin>(&sent)) *pin = rows.at(0);
    rows.list.scroll(sent);
    EXPECT_EQ(rows.shown(), active(0));
    EXPECT_INTACT(rows.list);
  }
}

// Dragging through a long history: whatever the distance from both ends, a
// row request shows that row, and a request moved from the cache shows what
// a fresh one does.
TEST(PageListScroll, RowRequestsAcrossALongHistory) {
  constexpr std::uint64_t total = 200'000;
  // 4362 rows to a page of 10 columns: 46 pages.
  PageList list(heapAllocator(), 10, 24, no_limit);
  ASSERT_TRUE(list.init());
  while (list.total_rows < total) ASSERT_TRUE(list.grow());
  // 200000 - 24 = 199976, the first row request that shows the active area.
  const std::uint64_t active_top = total - list.rows;
  const auto shownTop = [&] { return list.pointFromPin(Tag::screen, list.topLeftPin(Tag::viewport))->y; };

  // A fixed seed, so a failing run can be repeated.
  std::mt19937_64 random(19);
  // Reaches past the last row, so that clamping is drawn too.
  std::uniform_int_distribution<std::uint64_t> anywhere(0, total + 10);
  // Fixed rows at the edges: the second row, both sides of the middle, and the last row that pins
  // beside the first that does not.
  std::vector<std::uint64_t> rows{1, total / 2, total / 2 + 1, 65'536, total - 65'536, active_top - 1, active_top};
  for (int i = 0; i < 200; ++i) rows.push_back(anywhere(random));

  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::uint64_t row = rows[i];
    SCOPED_TRACE(row);
    list.scroll(scroll::Row{row});
    ASSERT_EQ(list.viewport == Viewport::active, row >= active_top);
    // Requests past active_top are clamped to it.
    EXPECT_EQ(shownTop(), std::min(row, active_top));
    ASSERT_EQ(checkIntegrity(list), std::nullopt);

    // Moved from the cache of the row before, then counted afresh.
    const std::uint64_t next = rows[(i + 1) % rows.size()];
    list.scroll(scroll::Row{next});
    const Viewport moved = list.viewport;
    const std::uint64_t moved_top = shownTop();
    ASSERT_EQ(checkIntegrity(list), std::nullopt);
    // Leaving the pin for the active area keeps the repeated request from moving by a difference
    // from the cache.
    list.scroll(scroll::Active{});
    list.scroll(scroll::Row{next});
    EXPECT_EQ(list.viewport, moved);
    EXPECT_EQ(shownTop(), moved_top);
    // Goes back, because the next round begins by requesting `next`; otherwise that request would
    // ask for the row already shown.
    list.scroll(scroll::Row{row});
  }
}

}  // namespace
}  // namespace nimbrel::terminal
