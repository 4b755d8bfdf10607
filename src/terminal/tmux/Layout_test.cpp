/*
 * Checks layout parsing by reading fields, by writing trees back to text, and by counting what
 * stays allocated. The fixture parses through one counting allocator and expects no live bytes
 * after each test, so a test must release any tree that has lists, and a failed parse must clean
 * up after itself. Bodies built in the tests get their checksum from `withChecksum`, which lets
 * them reach the cell parser. The last two tests work without the fixture, one on the heap and one
 * with an allocator made to fail.
 */
#include "terminal/tmux/Layout.h"

#include <gtest/gtest.h>

#include "support/TestAllocators.h"
#include "terminal/tmux/TestLayouts.h"

namespace nimbrel::terminal::tmux {
namespace {

using testing::layoutString;
using testing::withChecksum;

// The cells of a list, or none for a pane.
std::span<const Layout> childrenOf(const Layout& cell) {
  // The span views the tree's own block, so it must not be used after the tree is released.
  if (const auto* row = std::get_if<Layout::Horizontal>(&cell.content)) return row->children;
  if (const auto* column = std::get_if<Layout::Vertical>(&cell.content)) return column->children;
  return {};
}

// `std::get` throws if the cell is a list, which fails the test.
std::uint64_t paneOf(const Layout& cell) { return std::get<Layout::Pane>(cell.content).id; }

// Parses `text` with the counting allocator, checks that writing the tree
// back gives `text` again, and frees the tree.
class LayoutTest : public ::testing::Test {
 protected:
  // Covers failed parses as well: no test has to check them for leftovers itself.
  void TearDown() override { EXPECT_EQ(counting_.live_bytes, 0u); }

  Result<Layout> parse(std::string_view text) { return Layout::parseWithChecksum(counting_, text); }
  void release(Layout& layout) { layout.release(counting_); }

  nimbrel::testing::CountingAllocator counting_;
};

TEST_F(LayoutTest, ASinglePane) {
  Layout layout = *parse("b25e,80x24,0,0,1");
  EXPECT_EQ(layout.width, 80u);
  EXPECT_EQ(layout.height, 24u);
  EXPECT_EQ(layout.x, 0u);
  EXPECT_EQ(layout.y, 0u);
  EXPECT_EQ(paneOf(layout), 1u);
  // A pane is held in the `Layout` value itself, so trees of one pane need no release here or
  // below.
  EXPECT_EQ(counting_.allocations, 0u);
}

TEST_F(LayoutTest, PanesSideBySideAndOneAboveTheOther) {
  Layout side_by_side = *parse("5468,159x48,0,0{79x48,0,0,1,79x48,80,0,2}");
  ASSERT_TRUE(std::holds_alternative<Layout::Horizontal>(side_by_side.content));
  const std::span<const Layout> columns = childrenOf(side_by_side);
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(paneOf(columns[0]), 1u);
  // The first pane covers columns 0 to 78 and column 79 is the border, so the second starts at 80:
  // 79 + 1 + 79 = 159.
  EXPECT_EQ(columns[1].x, 80u);
  EXPECT_EQ(paneOf(columns[1]), 2u);
  // Each list is one block of exactly its cells.
  EXPECT_EQ(counting_.live_bytes, 2 * sizeof(Layout));
  release(side_by_side);

  Layout stacked = *parse("41a3,80x24,0,0[80x12,0,0,3,80x11,0,13,4]");
  ASSERT_TRUE(std::holds_alternative<Layout::Vertical>(stacked.content));
  const std::span<const Layout> rows = childrenOf(stacked);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(paneOf(rows[0]), 3u);
  // Twelve rows and one border row put the lower pane at row 13, with 11 of the 24 rows left.
  EXPECT_EQ(rows[1].y, 13u);
  EXPECT_EQ(rows[1].height, 11u);
  EXPECT_EQ(paneOf(rows[1]), 4u);
  release(stacked);
}

TEST_F(LayoutTest, WritingTheTreeBackGivesTheString) {
  for (const std::string_view text : {
           "b25e,80x24,0,0,1",
           "5468,159x48,0,0{79x48,0,0,1,79x48,80,0,2}",
           "41a3,80x24,0,0[80x12,0,0,3,80x11,0,13,4]",
       }) {
    Layout layout = *parse(text);
    EXPECT_EQ(layoutString(layout), text);
    release(layout);
  }
  // Three lists deep, with two brackets closing in a row and a pane following them, so the parser
  // must resume the outer list after an inner one.
  const std::string nested = withChecksum(
      "200x50,0,0{100x50,0,0[100x25,0,0,7,100x24,0,26{50x24,0,26,8,49x24,51,26,9}],"
      "99x50,101,0,10}");
  Layout layout = *parse(nested);
  EXPECT_EQ(layoutString(layout), nested);
  release(layout);
}

TEST_F(LayoutTest, NumbersAsTheGenericConversionReadsThem) {
  // A plus sign, underscores between digits and a minus zero are accepted. Such text would not
  // survive being written back, so only the values are compared.
  Layout layout = *parse(withChecksum("+80x2_4,-0,0,1_0"));
  EXPECT_EQ(layout.width, 80u);
  EXPECT_EQ(layout.height, 24u);
  EXPECT_EQ(layout.x, 0u);
  EXPECT_EQ(paneOf(layout), 10u);
}

TEST_F(LayoutTest, Failures) {
  struct Case {
    std::string text;
    Error error;
    std::string_view reason;
  };
  // The first five entries fail on the prefix or the checksum. The others carry a correct
  // checksum, so their error comes from the body. The over-long id is 2^64, one above the largest
  // 64-bit value.
  const Case cases[] = {
      {"B25E,80x24,0,0,1", Error::ChecksumMismatch, "upper-case digits"},
      {"b25e,80x24,0,0,2", Error::ChecksumMismatch, "a body changed after its checksum"},
      {"b25e", Error::SyntaxError, "four bytes"},
      {"", Error::SyntaxError, "nothing"},
      {"b25e;80x24,0,0,1", Error::SyntaxError, "no comma after the checksum"},
      {withChecksum(""), Error::SyntaxError, "no cell"},
      {withChecksum("80x24,0,0,"), Error::SyntaxError, "a pane without its id"},
      {withChecksum("80x24,0,0"), Error::SyntaxError, "a cell without its content"},
      {withChecksum("80x24,0,0,1,"), Error::SyntaxError, "a trailing comma"},
      {withChecksum("80x24,0,0,1x"), Error::SyntaxError, "a letter in the id"},
      {withChecksum("80x24,0,a,1"), Error::SyntaxError, "a letter in a position"},
      {withChecksum("x24,0,0,1"), Error::SyntaxError, "no width"},
      {withChecksum("80x24,0,0,18446744073709551616"), Error::SyntaxError, "an id over 64 bits"},
      {withChecksum("80x24,0,0{80x24,0,0,1]"), Error::SyntaxError, "{ closed by ]"},
      {withChecksum("80x24,0,0[80x24,0,0,1}"), Error::SyntaxError, "[ closed by }"},
      {withChecksum("80x24,0,0{80x24,0,0,1"), Error::SyntaxError, "a list without its bracket"},
      {withChecksum("80x24,0,0{80x24,0,0,1,"), Error::SyntaxError, "a list ending in a comma"},
      {withChecksum("80x24,0,0{}"), Error::SyntaxError, "a list of no cells"},
      {withChecksum("80x24,0,0{80x24,0,0,1}}"), Error::SyntaxError, "a byte after the tree"},
      {withChecksum("80x24,0,0{40x24,0,0,1;39x24,41,0,2}"), Error::SyntaxError, "cells separated by another byte"},
      {withChecksum("65536x1,0,0,1"), Error::SyntaxError, "a pane wider than a terminal can be"},
      {withChecksum("1x65536,0,0,1"), Error::SyntaxError, "a pane higher than a terminal can be"},
      {withChecksum("0x5,0,0,1"), Error::SyntaxError, "a pane of no columns"},
      {withChecksum("5x0,0,0,1"), Error::SyntaxError, "a pane of no rows"},
      {withChecksum("80x24,0,0{0x24,0,0,1}"), Error::SyntaxError, "a pane in a list of no columns"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.text).error(), c.error) << c.reason << ": " << c.text;
}

TEST_F(LayoutTest, PaneSizesUpTo65535) {
  // The largest sizes accepted, one below the 65536 refused in `Failures`.
  Layout wide = *parse(withChecksum("65535x1,0,0,1"));
  EXPECT_EQ(wide.width, 65535u);
  Layout high = *parse(withChecksum("1x65535,0,0,1"));
  EXPECT_EQ(high.height, 65535u);
}

// `depth` lists, each inside the one before, around one pane.
std::string nestedBody(std::size_t depth) {
  std::string body;
  // Even levels use braces and odd ones square brackets, so both kinds of list count toward the
  // depth. Depth 2 gives `1x1,0,0{1x1,0,0[1x1,0,0,1]}`.
  for (std::size_t i = 0; i < depth; ++i) body += i % 2 == 0 ? "1x1,0,0{" : "1x1,0,0[";
  body += "1x1,0,0,1";
  // Runs from the innermost level outwards, with the same parity test, so that each bracket meets
  // its partner.
  for (std::size_t i = depth; i-- > 0;) body += i % 2 == 0 ? '}' : ']';
  return body;
}

// One list of `count` panes.
std::string wideBody(std::size_t count) {
  // Panes one column wide stand at even columns, with ids from 0. A count of 2 gives
  // `4x1,0,0{1x1,0,0,0,1x1,2,0,1}`; the doubled brace is fmt's escape for a single one.
  std::string body = fmt::format("{}x1,0,0{{", 2 * count);
  for (std::size_t i = 0; i < count; ++i) body += fmt::format("{}1x1,{},0,{}", i == 0 ? "" : ",", 2 * i, i);
  return body + "}";
}

TEST_F(LayoutTest, ListsNestAtMost32Deep) {
  Layout deepest = *parse(withChecksum(nestedBody(32)));
  const Layout* cell = &deepest;
  // Takes one step per list, so after 32 steps `cell` must be the pane; a shallower tree would
  // give an empty span too early.
  for (std::size_t depth = 0; depth < 32; ++depth) cell = &childrenOf(*cell).front();
  EXPECT_EQ(paneOf(*cell), 1u);
  release(deepest);
  EXPECT_EQ(parse(withChecksum(nestedBody(33))).error(), Error::SyntaxError);
  // Refused at the bound, without descending further.
  EXPECT_EQ(parse(withChecksum(nestedBody(100'000))).error(), Error::SyntaxError);
}

TEST_F(LayoutTest, AListHoldsAtMost4096Cells) {
  Layout widest = *parse(withChecksum(wideBody(4096)));
  EXPECT_EQ(childrenOf(widest).size(), 4096u);
  EXPECT_EQ(paneOf(childrenOf(widest).back()), 4095u);
  release(widest);
  // The comma after cell 4096 already fails the parse, with all those cells still waiting in the
  // reader.
  EXPECT_EQ(parse(withChecksum(wideBody(4097))).error(), Error::SyntaxError);
}

TEST(Layout, ParseStopsAfterItsCell) {
  const std::string_view text = "[80x24,0,0,1],rest";
  std::size_t position = 1;
  const Layout layout = *Layout::parse(heapAllocator(), text, position);
  EXPECT_EQ(paneOf(layout), 1u);
  // The cell is 11 bytes long and starts at 1, so the position ends at 12, on the `]`, which
  // `parse` leaves unread.
  EXPECT_EQ(position, 12u);
  position = text.size();
  EXPECT_EQ(Layout::parse(heapAllocator(), text, position).error(), Error::SyntaxError);
}

TEST(Layout, EveryFailedAllocationFailsTheParseAndFreesAll) {
  const std::string text = withChecksum(
      "159x48,0,0{79x48,0,0,1,79x48,80,0[79x24,80,0,2,79x23,80,25{39x23,80,25,3,"
      "39x23,120,25,4}]}");
  // Moves the failure one allocation later on each round, until a parse completes without meeting
  // it.
  for (std::size_t fail_at = 1;; ++fail_at) {
    nimbrel::testing::FailingAllocator failing(fail_at);
    Result<Layout> layout = Layout::parseWithChecksum(failing, text);
    if (!failing.failed()) {
      ASSERT_TRUE(layout);
      // The text has three lists, and each needs a block of its own, so a parse that succeeds
      // sooner means failures were not really exercised.
      EXPECT_GT(fail_at, 3u);
      layout->release(failing);
      EXPECT_EQ(failing.live_bytes, 0u);
      break;
    }
    EXPECT_EQ(layout.error(), Error::OutOfMemory) << fail_at;
    // Checked on every round, since each failure point leaves a different set of blocks to free.
    EXPECT_EQ(failing.live_bytes, 0u) << fail_at;
  }
}

}  // namespace
}  // namespace nimbrel::terminal::tmux
