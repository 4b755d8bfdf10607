/*
 * Checks the page walk against a table of start rows, limits and directions, over three short
 * linked pages. Each case runs the iterator until it yields nothing and compares the whole
 * sequence of chunks, so a missing, extra or misordered chunk fails. The iterator reads only the
 * links and row counts, so the pages need no cells.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "terminal/PageIterator.h"
#include "terminal/PageListNode.h"

namespace nimbrel::terminal {
namespace {

using Chunk = PageIterator::Chunk;
using Direction = PageIterator::Direction;

// Three linked nodes of 216, 50 and 30 rows.
class PageIteratorTest : public ::testing::Test {
 protected:
  // The links are pointers into the fixture's own array, in both directions, so that walks up and
  // down can both cross pages.
  PageIteratorTest() {
    const std::array<std::uint16_t, 3> rows{216, 50, 30};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      nodes[i].page.size.rows = rows[i];
      if (i > 0) {
        nodes[i].prev = &nodes[i - 1];
        nodes[i - 1].next = &nodes[i];
      }
    }
  }

  std::vector<Chunk> walk(Pin from, PageIterator::Limit limit, Direction direction) {
    PageIterator iterator{.row = from, .limit = limit, .direction = direction};
    std::vector<Chunk> chunks;
    while (const auto chunk = iterator.next()) chunks.push_back(*chunk);
    return chunks;
  }

  std::array<PageListNode, 3> nodes;
};

TEST_F(PageIteratorTest, Walks) {
  PageListNode* a = &nodes[0];
  PageListNode* b = &nodes[1];
  PageListNode* c = &nodes[2];
  struct Case {
    const char* name;
    Pin from;
    PageIterator::Limit limit;
    Direction direction;
    std::vector<Chunk> chunks;
  };
  // Chunk ends are exclusive while a limit row is included: going down to row 20 of the last page
  // ends with {c, 0, 21}. A limit that lies behind the start on the same page gives no chunk at
  // all.
  const Case cases[] = {
      {"down to a row two pages on", {a, 100}, Pin{c, 20}, Direction::down, {{a, 100, 216}, {b, 0, 50}, {c, 0, 21}}},
      {"down to a row above on the same page", {a, 100}, Pin{a, 20}, Direction::down, {}},
      {"down to the same row", {b, 7}, Pin{b, 7}, Direction::down, {{b, 7, 8}}},
      {"down without limit", {b, 49}, {}, Direction::down, {{b, 49, 50}, {c, 0, 30}}},
      {"down by a count within the page", {a, 10}, std::uint64_t{5}, Direction::down, {{a, 10, 15}}},
      {"down by a count stops at the page end", {a, 210}, std::uint64_t{100}, Direction::down, {{a, 210, 216}}},
      {"up to a row two pages back", {c, 3}, Pin{a, 200}, Direction::up, {{c, 0, 4}, {b, 0, 50}, {a, 200, 216}}},
      {"up to a row below on the same page", {b, 3}, Pin{b, 9}, Direction::up, {}},
      {"up without limit", {b, 3}, {}, Direction::up, {{b, 0, 4}, {a, 0, 216}}},
      {"up by a count within the page", {b, 9}, std::uint64_t{3}, Direction::up, {{b, 7, 10}}},
      {"up by a count stops at the page start", {b, 2}, std::uint64_t{10}, Direction::up, {{b, 0, 3}}},
  };
  for (const Case& c_ : cases) {
    SCOPED_TRACE(c_.name);
    EXPECT_EQ(walk(c_.from, c_.limit, c_.direction), c_.chunks);
  }
}

// A default iterator has no row, so it ends before its limit or direction is looked at.
TEST_F(PageIteratorTest, NoCurrentRowYieldsNothing) {
  PageIterator iterator;
  EXPECT_EQ(iterator.next(), std::nullopt);
}

}  // namespace
}  // namespace nimbrel::terminal
