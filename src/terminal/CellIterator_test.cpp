/*
 * Walks a small hand-linked page list in both directions and compares the pins with written-out
 * lists, then uses such a walk as the reference order for comparing pins. The fixture owns the
 * nodes, and the pins point into it.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "terminal/CellIterator.h"
#include "terminal/PageListNode.h"

namespace nimbrel::terminal {
namespace {

using Direction = CellIterator::Direction;

// Three linked nodes of 2, 1 and 2 rows, 3 columns each.
class CellIteratorTest : public ::testing::Test {
 protected:
  CellIteratorTest() {
    // The middle node has a single row, so a walk enters and leaves it on the same row.
    const std::array<std::uint16_t, 3> rows{2, 1, 2};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      // Only sizes and links are set; the cells have no contents.
      nodes[i].page.size = {.cols = 3, .rows = rows[i]};
      if (i > 0) {
        nodes[i].prev = &nodes[i - 1];
        nodes[i - 1].next = &nodes[i];
      }
    }
  }

  Pin pin(std::size_t node, std::uint16_t y, std::uint16_t x) { return {.node = &nodes[node], .y = y, .x = x}; }

  // Collects pins until next() returns none, so a walk that stopped early or ran on would differ
  // in length from the expected list.
  std::vector<Pin> walk(Pin from, Direction direction) {
    CellIterator cells(from, direction);
    std::vector<Pin> walked;
    while (const auto cell = cells.next()) walked.push_back(*cell);
    return walked;
  }

  std::array<PageListNode, 3> nodes;
};

TEST_F(CellIteratorTest, WalksDownRightThenToTheNextRowAcrossPages) {
  EXPECT_EQ(walk(pin(0, 1, 1), Direction::down),
            (std::vector<Pin>{pin(0, 1, 1), pin(0, 1, 2), pin(1, 0, 0), pin(1, 0, 1), pin(1, 0, 2), pin(2, 0, 0),
                              pin(2, 0, 1), pin(2, 0, 2), pin(2, 1, 0), pin(2, 1, 1), pin(2, 1, 2)}));
}

TEST_F(CellIteratorTest, WalksUpLeftThenToTheRowAbovesLastColumnAcrossPages) {
  EXPECT_EQ(walk(pin(2, 0, 1), Direction::up),
            (std::vector<Pin>{pin(2, 0, 1), pin(2, 0, 0), pin(1, 0, 2), pin(1, 0, 1), pin(1, 0, 0), pin(0, 1, 2),
                              pin(0, 1, 1), pin(0, 1, 0), pin(0, 0, 2), pin(0, 0, 1), pin(0, 0, 0)}));
}

TEST_F(CellIteratorTest, EndsAtEitherEndOfTheList) {
  // The starting pin is still returned when nothing follows it.
  EXPECT_EQ(walk(pin(2, 1, 2), Direction::down), (std::vector<Pin>{pin(2, 1, 2)}));
  EXPECT_EQ(walk(pin(0, 0, 0), Direction::up), (std::vector<Pin>{pin(0, 0, 0)}));
}

TEST_F(CellIteratorTest, PinsCompareInReadingOrder) {
  // Every pin of the list in reading order: each comes before exactly the later ones.
  const std::vector<Pin> all = walk(pin(0, 0, 0), Direction::down);
  for (std::size_t i = 0; i < all.size(); ++i) {
    // With i equal to j the result must be false: a pin does not come before itself.
    for (std::size_t j = 0; j < all.size(); ++j) EXPECT_EQ(all[i].before(all[j]), i < j) << i << " " << j;
  }
}

}  // namespace
}  // namespace nimbrel::terminal
