/*
 * Drives a terminal with text and escape sequences, copies its screen into a snapshot and checks
 * both what was copied and which rows were marked dirty. Most tests take a first update, call
 * `consume` to clear the dirty marks, make a change and update again, so that the marks then found
 * belong to the second update. Where the copy as a whole matters, `sameContents` compares the
 * snapshot that was kept with one built from nothing on the same terminal.
 */
#include "terminal/RenderSnapshot.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "support/TestAllocators.h"
#include "terminal/TestRandomChange.h"
#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::FailingAllocator;
using Dirty = RenderSnapshot::Dirty;
using ColumnRange = RenderSnapshot::ColumnRange;

// No two channels share a value, so a swapped pair of colours or channels shows up as a mismatch.
constexpr Rgb configured_background{10, 20, 30};
constexpr Rgb configured_foreground{200, 210, 220};

ColorSet configuredColors() {
  ColorSet colors;
  colors.background.default_value = configured_background;
  colors.foreground.default_value = configured_foreground;
  return colors;
}

// The tests count on these defaults: 12 columns make 11 the last column of a row selected or
// highlighted to its end, and 5 rows decide how much output it takes to scroll.
struct Fixture : ChangingTerminal {
  explicit Fixture(std::uint16_t cols = 12, std::uint16_t rows = 5, std::uint64_t scrollback = 1)
      : ChangingTerminal(cols, rows, scrollback, configuredColors()) {}
};

// What the cell rebuild does with a snapshot: it takes every row and the
// dirty level.
void consume(RenderSnapshot& snapshot) {
  // Marks found set after a later update were set after this point. Without the call a test would
  // still see those of the first copy, which marks everything.
  snapshot.dirty = Dirty::clean;
  for (RenderSnapshot::SnapshotRow& row : snapshot.rowList()) row.dirty = false;
}

// Indexes count from the top of the viewport and ascend, so a result can be compared with a
// literal list.
std::vector<std::size_t> dirtyRows(const RenderSnapshot& snapshot) {
  std::vector<std::size_t> rows;
  for (std::size_t y = 0; y < snapshot.rowList().size(); ++y) {
    if (snapshot.rowList()[y].dirty) rows.push_back(y);
  }
  return rows;
}

// Whether two snapshots hold the same screen: rows, cells, styles, grapheme
// code points, selections, cursor place and colours.
::testing::AssertionResult sameContents(const RenderSnapshot& kept, const RenderSnapshot& fresh) {
  // Sizes come first, since the loop below indexes both row lists with the same `y`. Dirty marks
  // and highlights are left out of the comparison on purpose: a kept snapshot has usually been
  // consumed while the fresh one has not.
  if (kept.rows != fresh.rows || kept.cols != fresh.cols || kept.rowList().size() != fresh.rowList().size()) {
    return ::testing::AssertionFailure() << "sizes differ";
  }
  if (kept.cursor.viewport != fresh.cursor.viewport) return ::testing::AssertionFailure() << "cursor place";
  if (kept.colors.background != fresh.colors.background || kept.colors.foreground != fresh.colors.foreground) {
    return ::testing::AssertionFailure() << "colours";
  }
  if (kept.selection != fresh.selection) return ::testing::AssertionFailure() << "selection corners";
  for (std::size_t y = 0; y < kept.rowList().size(); ++y) {
    const auto& a = kept.rowList()[y];
    const auto& b = fresh.rowList()[y];
    const auto fail = [y](const char* what) { return ::testing::AssertionFailure() << what << " of row " << y; };
    // A remembered pin holds a node address and a page serial, so this can only match for
    // snapshots of the same terminal with no change of the viewport's pages between them.
    if (!(a.pin == b.pin)) return fail("pin");
    if (!(a.raw == b.raw)) return fail("row word");
    if (!(a.cells == b.cells)) return fail("cells");
    if (!(a.styles == b.styles)) return fail("styles");
    if (a.selection != b.selection) return fail("selection");
    for (std::size_t x = 0; x < a.cells.size(); ++x) {
      // Compares the code points themselves and not the slices, so rows that store the same text
      // at different offsets still count as equal. The cells were found equal above, which makes
      // `a.cells.size()` a valid bound for both rows.
      if (!std::ranges::equal(a.grapheme(x), b.grapheme(x))) return fail("grapheme");
    }
  }
  return ::testing::AssertionSuccess();
}

// Every row's lists agree with its cells.
::testing::AssertionResult consistent(const RenderSnapshot& snapshot) {
  for (const auto& row : snapshot.rowList()) {
    if (row.styles.size() != row.cells.size() || row.graphemes.size() != row.cells.size()) {
      return ::testing::AssertionFailure() << "per-cell lists out of step";
    }
    for (std::size_t x = 0; x < row.cells.size(); ++x) {
      const auto slice = row.graphemes[x];
      // The sum is taken in `std::size_t` so that two large 32-bit values don't wrap where that
      // type is wider. With offset 3 and count 2 the row needs at least 5 code points; an empty
      // slice may sit right at the end.
      if (std::size_t(slice.offset) + slice.count > row.codepoints.size()) {
        return ::testing::AssertionFailure() << "grapheme slice past the code points";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

struct RebuildCase {
  const char* name;
  // Runs between two updates of the same snapshot. An ASSERT failing inside it leaves only the
  // lambda, and the test goes on to its own checks.
  std::function<void(Fixture&)> change;
};

TEST(RenderSnapshot, ViewportScreenAndSizeChangesRebuildEverything) {
  const RebuildCase cases[] = {
      // The page list's own scroll leaves the screen's redraw flags alone:
      // only the moved viewport pin tells.
      {"one row up", [](Fixture& f) { f.screen().pages.scroll(scroll::DeltaRow{-1}); }},
      {"alternate screen", [](Fixture& f) { f.feed("\x1b[?1049h"); }},
      {"narrower", [](Fixture& f) { ASSERT_TRUE(f.terminal->resize(11, 5)); }},
      {"taller", [](Fixture& f) { ASSERT_TRUE(f.terminal->resize(12, 6)); }},
  };
  for (const RebuildCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fixture;
    // Eight line ends put the cursor on a ninth line of a five-row screen, which leaves four lines
    // of history. Without them the one-row scroll would have nowhere to go.
    for (int i = 0; i < 8; ++i) fixture.feed(fmt::format("line {}\r\n", i));
    RenderSnapshot snapshot(heapAllocator());
    ASSERT_TRUE(snapshot.update(*fixture.terminal));
    consume(snapshot);
    // Nothing changed: nothing is copied again.
    ASSERT_TRUE(snapshot.update(*fixture.terminal));
    EXPECT_EQ(snapshot.dirty, Dirty::clean);
    EXPECT_TRUE(dirtyRows(snapshot).empty());

    c.change(fixture);
    ASSERT_TRUE(snapshot.update(*fixture.terminal));
    EXPECT_EQ(snapshot.dirty, Dirty::full);
    // The row count is read after the change, so the taller case expects 6 dirty rows and the
    // others 5.
    EXPECT_EQ(dirtyRows(snapshot).size(), fixture.screen().rows());
    RenderSnapshot fresh(heapAllocator());
    ASSERT_TRUE(fresh.update(*fixture.terminal));
    EXPECT_TRUE(sameContents(snapshot, fresh));
  }
}

// Output prunes the oldest page and reuses its node for a new one; when the
// viewport's top lands on the same node, row and column again, it is still
// another page.
TEST(RenderSnapshot, AReusedNodeIsAnotherPage) {
  Fixture fixture;
  RenderSnapshot snapshot(heapAllocator());
  fixture.feed("first\r\n");
  ASSERT_TRUE(snapshot.update(*fixture.terminal));
  const Pin before = fixture.screen().pages.topLeftPin(point::Tag::viewport);
  // The serial is copied out now because `before.node` will later hold another page, and reading
  // it through the pin would then give the new page's serial.
  const std::uint64_t serial = before.node->serial;
  bool landed = false;
  // The limit only keeps the test from running forever; reaching it without a reused node fails
  // the assertion below.
  for (int line = 0; line < 100'000 && !landed; ++line) {
    fixture.feed(fmt::format("{}\r\n", line));
    const Pin now = fixture.screen().pages.topLeftPin(point::Tag::viewport);
    landed = now == before && now.node->serial != serial;
  }
  ASSERT_TRUE(landed);
  // The pin alone tells, whatever redraw flags the pruning set.
  EXPECT_NE(*snapshot.viewport_pin,
            RenderSnapshot::RememberedPin::of(fixture.screen().pages.topLeftPin(point::Tag::viewport)));
  // The first update left the snapshot fully dirty. Clearing that makes the `full` checked below
  // the work of the second update.
  consume(snapshot);
  ASSERT_TRUE(snapshot.update(*fixture.terminal));
  EXPECT_EQ(snapshot.dirty, Dirty::full);
  RenderSnapshot fresh(heapAllocator());
  ASSERT_TRUE(fresh.update(*fixture.terminal));
  EXPECT_TRUE(sameContents(snapshot, fresh));
}

TEST(RenderSnapshot, AnEditCopiesOnlyItsRow) {
  Fixture fixture;
  fixture.feed("one\r\ntwo\r\nthree");
  RenderSnapshot snapshot(heapAllocator());
  ASSERT_TRUE(snapshot.update(*fixture.terminal));
  consume(snapshot);
  // Moves to row 2, column 1, counted from 1, and overwrites the `t` of `two` with a bold red `T`.
  // The cursor ends one cell to the right, at x 1 and y 1 counted from 0, having come from row
  // index 2.
  fixture.feed("\x1b[2;1H\x1b[1;31mT");
  ASSERT_TRUE(snapshot.update(*fixture.terminal));
  EXPECT_EQ(snapshot.dirty, Dirty::partial);
  // The edited row, and the row the cursor left; no other.
  EXPECT_EQ(dirtyRows(snapshot), (std::vector<std::size_t>{1, 2}));
  const auto& row = snapshot.rowList()[1];
  EXPECT_EQ(row.cells[0].codepoint(), U'T');
  EXPECT_TRUE(row.styles[0].flags.has(Style::Flag::bold));
  EXPECT_EQ(row.styles[0].fg_color, Style::Color::fromPalette(1));
  // The `w` was written before the bold and red attributes were set, so its style must stay the
  // default.
  EXPECT_TRUE(row.styles[1].isDefault());
  EXPECT_EQ(row.cells[1].codepoint(), U'w');
  EXPECT_EQ(snapshot.cursor.viewport, (RenderSnapshot::Cursor::Place{.x = 1, .y = 1}));
}

TEST(RenderSnapshot, AWholePageMarkCopiesThePageOnce) {
  Fixture fixture;
  fixture.feed("one\r\ntwo");
  RenderSnapshot snapshot(heapAllocator());
  ASSERT_TRUE(snapshot.update(*fixture.terminal));
  consume(snapshot);
  // A change the rows do not know of, under the page's mark.
  Page& page = fixture.screen().pages.last->page;
  // With this little output the active area lies on the last page, so `first.y` is a valid row
  // index in `page`.
  const Pin first = *fixture.screen().pages.pin({point::Tag::active, 0, 0});
  page.getCells(page.getRow(first.y))[0].setCodepoint(U'Z');
  page.dirty = true;
  ASSERT_TRUE(snapshot.update(*fixture.terminal));
  EXPECT_EQ(snapshot.dirty, Dirty::partial);
  // All five visible rows share the marked page, so each is copied although only one cell differs.
  EXPECT_EQ(dirtyRows(snapshot).size(), 5u);
  EXPECT_EQ(snapshot.rowList()[0].cells[0].codepoint(), U'Z');
  EXPECT_FALSE(page.dirty);
  consume(snapshot);
  ASSERT_TRUE(snapshot.update(*fixture.terminal));
  EXPECT_TRUE(dirtyRows(snapshot).empty());
}

TEST(RenderSnapshot, CopiesGraphemesAndBackgroundCells) {
  Fixture fixture;
  // Mode 2027 turns on grapheme clustering, so the combining accent joins the `e` in column 0 and
  // `x` takes column 1. The erase then fills column 2 to the end of the line with background
  // colour 4.
  fixture.feed("\x1b[?2027he\xcc\x81x\x1b[44m\x1b[K\x1b[0m");
  RenderSnapshot snapshot(heapAllocator());
  ASSERT_TRUE(snapshot.update(*fixture.terminal));
  const auto& row = snapshot.rowList()[0];
  EXPECT_EQ(row.cells[0].codepoint(), U'e');
  // The base character stays in the cell; the slice holds only what follows it, here the accent
  // alone.
  EXPECT_TRUE(std::ranges::equal(row.grapheme(0), std::u32string_view(U"\u0301")));
  EXPECT_TRUE(row.grapheme(1).empty());
  // The erased cells right of the cursor hold the background colour.
  EXPECT_EQ(row.styles[5].bg_color, Style::Color::fromPalette(4));
}

TEST(RenderSnapshot, ReverseVideoSwapsTheDefaultColours) {
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse);
    Fixture fixture;
    if (reverse) fixture.feed("\x1b[?5h");
    RenderSnapshot snapshot(heapAllocator());
    ASSERT_TRUE(snapshot.update(*fixture.terminal));
    EXPECT_EQ(snapshot.colors.background, reverse ? configured_foreground : configured_background);
    EXPECT_EQ(snapshot.colors.foreground, reverse ? configured_background : configured_foreground);
    EXPECT_FALSE(fixture.terminal->flags.reverse_colors_changed);
  }
}

TEST(RenderSnapshot, RowSelection) {
  struct Case {
    bool rectangle;
    std::uint32_t row;
    std::optional<ColumnRange> expected;
  };
  // Points are given as column, then row. The end column 3 lies left of the start column 5, which
  // is fine for a text selection over two rows: row 3 runs from 5 to the last column, 79, and row
  // 4 from 0 to 3.
  const point::Point top_left{point::Tag::screen, 5, 3};
  const point::Point bottom_right{point::Tag::screen, 3, 4};
  const point::Point far_corner{point::Tag::screen, 7, 6};
  const Case two_rows[] = {{false, 2, std::nullopt},
                           {false, 3, ColumnRange{5, 79}},
                           {false, 4, ColumnRange{0, 3}},
                           {false, 5, std::nullopt}};
  for (const Case& c : two_rows) {
    EXPECT_EQ(RenderSnapshot::rowSelection(c.rectangle, top_left, bottom_right, c.row, 80), c.expected) << c.row;
  }
  // Row 5 lies between the corners, so a text selection covers it whole, while a rectangle keeps
  // columns 5 to 7 on each row from 3 to 6.
  const Case longer[] = {{false, 5, ColumnRange{0, 79}}, {false, 6, ColumnRange{0, 7}}, {true, 3, ColumnRange{5, 7}},
                         {true, 5, ColumnRange{5, 7}},   {true, 6, ColumnRange{5, 7}},  {true, 7, std::nullopt}};
  for (const Case& c : longer) {
    EXPECT_EQ(RenderSnapshot::rowSelection(c.rectangle, top_left, far_corner, c.row, 80), c.expected)
        << c.row << (c.rectangle ? " rectangle" : "");
  }
  const point::Point one_row_end{point::Tag::screen, 9, 3};
  EXPECT_EQ(RenderSnapshot::rowSelection(false, top_left, one_row_end, 3, 80), (ColumnRange{5, 9}));
}

TEST(RenderSnapshot, SelectionRangesFollowTheViewport) {
  Fixture fixture;
  for (int i = 0; i < 8; ++i) fixture.feed(fmt::format("line {}\r\n", i));
  Screen& screen = fixture.screen();
  // From column 5 of active row 1 to column 3 of active row 2.
  const Pin start = *screen.pages.pin({point::Tag::active, 5, 1});
  const Pin end = *screen.pages.pin({point::Tag::active, 3, 2});
  // The later pin is passed first, as if dragged backwards, so the expected ranges also need the
  // corners to be put in screen order.
  ASSERT_TRUE(screen.select(Selection::untracked(end, start, false)));
  RenderSnapshot snapshot(heapAllocator());
  ASSERT_TRUE(snapshot.update(*fixture.terminal));
  const std::optional<ColumnRange> expected[] = {std::nullopt, ColumnRange{5, 11}, ColumnRange{0, 3}, std::nullopt,
                                                 std::nullopt};
  for (std::size_t y = 0; y < 5; ++y) EXPECT_EQ(snapshot.rowList()[y].selection, expected[y]) << y;

  // One row up, the selected rows show one lower.
  consume(snapshot);
  screen.pages.scroll(scroll::DeltaRow{-1});
  ASSERT_TRUE(snapshot.update(*fixture.terminal));
  EXPECT_EQ(snapshot.rowList()[2].selection, (ColumnRange{5, 11}));
  EXPECT_EQ(snapshot.rowList()[3].selection, (ColumnRange{0, 3}));
  EXPECT_EQ(snapshot.rowList()[1].selection, std::nullopt);

  ASSERT_TRUE(screen.select(std::nullopt));
  ASSERT_TRUE(snapshot.update(*fixture.terminal));
  EXPECT_FALSE(snapshot.selection.has_value());
  for (const auto& row : snapshot.rowList()) EXPECT_EQ(row.selection, std::nullopt);
}

TEST(RenderSnapshot, AMatchAcrossTwoPagesHighlightsBothEnds) {
  Fixture fixture;
  PageList& pages = fixture.screen().pages;
  // Output until the page boundary lies between the second and third rows.
  for (int line = 0; line < 100'000 && pages.pin({point::Tag::active, 0, 2})->y != 0; ++line) {
    fixture.feed(fmt::format("{}\r\n", line));
  }
  const Pin end_of_first = *pages.pin({point::Tag::active, 0, 1});
  const Pin start_of_second = *pages.pin({point::Tag::active, 0, 2});
  ASSERT_EQ(start_of_second.y, 0);
  ASSERT_NE(end_of_first.node, start_of_second.node);
  RenderSnapshot snapshot(heapAllocator());
  ASSERT_TRUE(snapshot.update(*fixture.terminal));
  consume(snapshot);

  using Chunk = RenderSnapshot::HighlightChunk;
  const Chunk match[] = {
      {end_of_first.node, end_of_first.node->serial, end_of_first.y, std::uint16_t(end_of_first.y + 1)},
      {start_of_second.node, start_of_second.node->serial, 0, 1},
  };
  // The same rows under another serial belong to a page gone since.
  const Chunk stale[] = {{start_of_second.node, start_of_second.node->serial + 1, 0, 5}};
  // The match starts at column 7 of its first row and ends at column 2 of its last, giving 7 to 11
  // on row 1 and 0 to 2 on row 2. Were the stale chunk accepted, rows 2 to 4 would gain highlights
  // too.
  const RenderSnapshot::PageHighlight highlights[] = {{match, 7, 2}, {stale, 0, 3}};
  ASSERT_TRUE(snapshot.applyHighlights(1, highlights));

  using Highlight = RenderSnapshot::Highlight;
  const std::vector<Highlight> expected[] = {{}, {{7, 11, 1}}, {{0, 2, 1}}, {}, {}};
  for (std::size_t y = 0; y < 5; ++y) {
    const auto& row = snapshot.rowList()[y];
    EXPECT_EQ(std::vector<Highlight>(row.highlights.begin(), row.highlights.end()), expected[y]) << y;
    EXPECT_EQ(row.dirty, !expected[y].empty()) << y;
  }
  EXPECT_EQ(snapshot.dirty, Dirty::partial);
}

TEST(RenderSnapshot, KeptUpToDateEqualsAFreshCopy) {
  Fixture fixture;
  // The fixed seed repeats the same changes on each run, so the batch number in a failure is
  // enough to find it again.
  std::mt19937 random(56);
  RenderSnapshot kept(heapAllocator());
  for (int batch = 0; batch < 300; ++batch) {
    SCOPED_TRACE(batch);
    // Counts down to 0 inclusive, so a batch makes one to four changes.
    for (int i = int(random() % 4); i >= 0; --i) randomChange(fixture, random);
    // The kept snapshot must go first: an update clears the terminal's change flags, and a fresh
    // copy taken before it would hide the changes from it.
    ASSERT_TRUE(kept.update(*fixture.terminal));
    consume(kept);
    RenderSnapshot fresh(heapAllocator());
    ASSERT_TRUE(fresh.update(*fixture.terminal));
    ASSERT_TRUE(sameContents(kept, fresh));
  }
}

// Each allocation of the snapshot fails in turn, in the first copy or in a
// later one after the viewport moved; the failed update leaves the snapshot
// consistent, the next one catches up with everything, and nothing leaks.
TEST(RenderSnapshot, FailedUpdatesLeaveItConsistentAndCatchUp) {
  // Has no upper bound: the loop ends with the first round in which no allocation failed, when
  // `fail_at` has passed the last one.
  for (std::size_t fail_at = 1;; ++fail_at) {
    SCOPED_TRACE(fail_at);
    Fixture fixture;
    // Five line ends on five rows push one line into history, enough for the scroll below. The
    // text brings styles, a grapheme and background cells, so the lists for each get filled.
    fixture.feed(
        "\x1b[?2027h\x1b[1mbold\x1b[0m "
        "e\xcc\x81\r\n\x1b[41m\x1b[K\x1b[0mred\r\nthird\r\n\r\n\r\n");
    FailingAllocator allocator(fail_at);
    {
      // The inner scope destroys the snapshot before the live bytes are counted.
      RenderSnapshot snapshot(allocator);
      const bool first = snapshot.update(*fixture.terminal).has_value();
      EXPECT_TRUE(consistent(snapshot));
      // After a failed update the marks stay, so rows already copied are not taken as drawn.
      if (first) consume(snapshot);
      fixture.feed("\x1b[4;1Hfourth \xf0\x9f\x91\x8d\xef\xb8\x8f\x1b[1;1H\x1b[3mnew");
      // Moves the viewport without any redraw flag: only the pin tells.
      fixture.screen().pages.scroll(scroll::DeltaRow{-1});
      const bool second = snapshot.update(*fixture.terminal).has_value();
      EXPECT_TRUE(consistent(snapshot));
      // An update has to report a failed allocation and must not fail without one.
      EXPECT_EQ(first && second, !allocator.failed());
      ASSERT_TRUE(snapshot.update(*fixture.terminal));
      RenderSnapshot fresh(heapAllocator());
      ASSERT_TRUE(fresh.update(*fixture.terminal));
      EXPECT_TRUE(sameContents(snapshot, fresh));
    }
    EXPECT_EQ(allocator.live_bytes, 0u);
    if (!allocator.failed()) break;
  }
}

}  // namespace
}  // namespace nimbrel::terminal
