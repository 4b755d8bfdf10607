/*
 * Checks the layout of the glyph lists, their growth, what the clearing methods touch, and what is
 * left when an allocation fails. Capacities are compared as exact numbers, so a change to the
 * starting room or the growth formula has to be followed here. Test allocators count live bytes or
 * refuse requests, which shows that storage is given back and that failed calls keep the earlier
 * contents.
 */
#include "renderer/CellContents.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::renderer {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using Layer = CellContents::CursorLayer;

// The position serves as a label, by which a record is recognised after it has been stored or
// copied.
CellText at(std::uint16_t x, std::uint16_t y) {
  CellText text;
  text.grid_pos = {x, y};
  return text;
}

std::vector<std::size_t> capacities(const CellContents& contents) {
  std::vector<std::size_t> result;
  for (const auto& list : contents.lists()) result.push_back(list.capacity());
  return result;
}

TEST(CellContents, ListsInDrawingOrderAndTheirGrowth) {
  CountingAllocator allocator;
  {
    CellContents contents(allocator);
    ASSERT_TRUE(contents.resize(4, 2));
    EXPECT_EQ(contents.backgrounds().size(), 8u);
    // Three records for each of four columns make 12 per row; a cursor list starts with one.
    EXPECT_EQ(capacities(contents), (std::vector<std::size_t>{1, 12, 12, 1}));

    // The thirteenth record is one more than the row has room for and forces a single growth.
    for (std::uint16_t x = 0; x < 13; ++x) ASSERT_TRUE(contents.addText(1, at(x, 1)));
    ASSERT_TRUE(contents.addCursor(Layer::behind, at(0, 9)));
    // A second cursor behind the text outgrows its room of one, while the single one in front
    // fits.
    ASSERT_TRUE(contents.addCursor(Layer::behind, at(1, 9)));
    ASSERT_TRUE(contents.addCursor(Layer::in_front, at(2, 9)));
    // 12 + 6 + 4 and 1 + 0 + 4.
    EXPECT_EQ(capacities(contents), (std::vector<std::size_t>{5, 12, 22, 1}));
    const auto row = contents.lists()[2].items();
    ASSERT_EQ(row.size(), 13u);
    // Growth has to carry the first twelve records over in their order.
    for (std::uint16_t x = 0; x < 13; ++x) EXPECT_EQ(row[x].grid_pos, (std::array<std::uint16_t, 2>{x, 1}));
    EXPECT_TRUE(contents.lists()[1].items().empty());
    EXPECT_EQ(contents.lists()[0].items().size(), 2u);
    EXPECT_EQ(contents.lists()[3].items()[0].grid_pos[0], 2);
  }
  // Read after the inner scope, once the destructor has given everything back.
  EXPECT_EQ(allocator.live_bytes, 0u);
}

TEST(CellContents, ClearingARowLeavesTheOthers) {
  CellContents contents(heapAllocator());
  ASSERT_TRUE(contents.resize(3, 3));
  for (std::uint16_t y = 0; y < 3; ++y) {
    for (std::uint16_t x = 0; x < 3; ++x) contents.background(x, y) = CellBg{1, 2, 3, 255};
    ASSERT_TRUE(contents.addText(y, at(0, y)));
  }
  // A cursor on the grid must survive clearRow, because it lives in a list of its own.
  ASSERT_TRUE(contents.addCursor(Layer::in_front, at(0, 0)));
  contents.clearRow(1);
  for (std::uint16_t y = 0; y < 3; ++y) {
    const CellBg expected = y == 1 ? CellBg{} : CellBg{1, 2, 3, 255};
    for (std::uint16_t x = 0; x < 3; ++x) EXPECT_EQ(contents.background(x, y), expected) << x << "," << y;
    // List 0 is the cursor behind the text, so row y is found at y + 1.
    EXPECT_EQ(contents.lists()[y + 1u].items().size(), y == 1 ? 0u : 1u);
  }
  EXPECT_EQ(contents.lists().back().items().size(), 1u);
  contents.clearCursors();
  EXPECT_TRUE(contents.lists().back().items().empty());
  contents.reset();
  for (const CellBg& bg : contents.backgrounds()) EXPECT_EQ(bg, CellBg{});
  for (const auto& list : contents.lists()) EXPECT_TRUE(list.items().empty());
}

TEST(CellContents, AFailedResizeKeepsThePreviousContents) {
  // Moves the failure one allocation further on each pass, until a pass runs through without one.
  // The first resize makes five allocations (backgrounds, the list array, three lists) and the
  // second eight; addText needs none, as the row has room for six.
  for (std::size_t fail_at = 1;; ++fail_at) {
    SCOPED_TRACE(fail_at);
    FailingAllocator allocator(fail_at);
    {
      CellContents contents(allocator);
      const bool first = contents.resize(2, 1).has_value();
      if (first) {
        contents.background(1, 0) = CellBg{9, 9, 9, 255};
        const bool added = contents.addText(0, at(1, 0)).has_value();
        const bool resized = contents.resize(5, 4).has_value();
        // Either step may meet the failure, but without one both must succeed.
        EXPECT_EQ(added && resized, !allocator.failed());
        if (!resized) {
          EXPECT_EQ(contents.cols(), 2);
          EXPECT_EQ(contents.rows(), 1);
          EXPECT_EQ(contents.background(1, 0), (CellBg{9, 9, 9, 255}));
          EXPECT_EQ(contents.lists().size(), 3u);
          EXPECT_EQ(contents.lists()[1].items().size(), added ? 1u : 0u);
        } else {
          EXPECT_EQ(contents.lists().size(), 6u);
          for (const CellBg& bg : contents.backgrounds()) EXPECT_EQ(bg, CellBg{});
        }
      } else {
        // A first resize that fails leaves the object as constructed, without even the cursor
        // lists.
        EXPECT_EQ(contents.lists().size(), 0u);
      }
    }
    // Holds for a failure at any point, so a half-built set must have been given back too.
    EXPECT_EQ(allocator.live_bytes, 0u);
    if (!allocator.failed()) break;
  }
}

TEST(CellContents, AFailedGrowthKeepsTheList) {
  nimbrel::testing::SwitchedAllocator allocator;
  CellContents contents(allocator);
  ASSERT_TRUE(contents.resize(1, 1));
  // Three records fill the room of a one-column row exactly, so the next one has to allocate.
  for (std::uint16_t x = 0; x < 3; ++x) ASSERT_TRUE(contents.addText(0, at(x, 0)));
  allocator.failing = true;
  EXPECT_FALSE(contents.addText(0, at(3, 0)));
  allocator.failing = false;
  ASSERT_EQ(contents.lists()[1].items().size(), 3u);
  EXPECT_EQ(contents.lists()[1].items()[2].grid_pos[0], 2);
  // The same record goes in once memory is there again, so the failure did not spoil the list.
  ASSERT_TRUE(contents.addText(0, at(3, 0)));
  EXPECT_EQ(contents.lists()[1].capacity(), 3u + 1 + 4);
}

TEST(CellContents, AGridWithoutColumnsStillHasItsLists) {
  CellContents contents(heapAllocator());
  ASSERT_TRUE(contents.resize(0, 2));
  EXPECT_TRUE(contents.backgrounds().empty());
  // Without columns the rows start with no storage, but the cursor lists still get their one
  // record.
  EXPECT_EQ(capacities(contents), (std::vector<std::size_t>{1, 0, 0, 1}));
  ASSERT_TRUE(contents.addText(1, at(0, 1)));
  // Growing from nothing gives 0 + 0 + 4.
  EXPECT_EQ(contents.lists()[2].capacity(), 4u);
}

}  // namespace
}  // namespace nimbrel::renderer
