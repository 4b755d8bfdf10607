#include "terminal/Pin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "terminal/PageListNode.h"

namespace nimbrel::terminal {
namespace {

// Linked nodes whose pages use the given numbers of rows. Moving a pin only
// reads the links and the row counts, so the pages need no memory.
class NodeChain {
 public:
  explicit NodeChain(std::vector<std::uint16_t> page_rows) : nodes_(page_rows.size()) {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      nodes_[i].page.size.rows = page_rows[i];
      nodes_[i].prev = i > 0 ? &nodes_[i - 1] : nullptr;
      nodes_[i].next = i + 1 < nodes_.size() ? &nodes_[i + 1] : nullptr;
      for (std::uint16_t y = 0; y < page_rows[i]; ++y) rows_.push_back({&nodes_[i], y});
    }
  }

  // Every row of the list, top to bottom: the model moves are checked against.
  struct Row {
    PageListNode* node;
    std::uint16_t y;
  };
  const std::vector<Row>& rows() const { return rows_; }

 private:
  std::vector<PageListNode> nodes_;
  std::vector<Row> rows_;
};

PinMove expectedMove(const NodeChain& chain, std::int64_t target, std::uint16_t x) {
  const std::int64_t last = std::int64_t(chain.rows().size()) - 1;
  const std::int64_t reached = std::clamp<std::int64_t>(target, 0, last);
  const NodeChain::Row row = chain.rows()[reached];
  return {Pin{row.node, row.y, x}, std::uint64_t(target > last ? target - last : reached - target)};
}

class PinMoves : public ::testing::TestWithParam<std::vector<std::uint16_t>> {};

// From every row, every distance up to past both ends: the result is the
// model's row, or its end row with the missing count.
TEST_P(PinMoves, MatchTheRowSequence) {
  const NodeChain chain(GetParam());
  const std::int64_t count = std::int64_t(chain.rows().size());
  for (std::int64_t start = 0; start < count; ++start) {
    const NodeChain::Row row = chain.rows()[start];
    const Pin pin{.node = row.node, .y = row.y, .x = 7, .garbage = true};
    for (std::int64_t n = 0; n <= count + 1; ++n) {
      SCOPED_TRACE(::testing::Message() << "from row " << start << " by " << n);
      EXPECT_EQ(pin.down(std::uint64_t(n)), expectedMove(chain, start + n, 7));
      EXPECT_EQ(pin.up(std::uint64_t(n)), expectedMove(chain, start - n, 7));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PageShapes, PinMoves,
                         ::testing::Values(std::vector<std::uint16_t>{1}, std::vector<std::uint16_t>{5},
                                           std::vector<std::uint16_t>{3, 1, 4}, std::vector<std::uint16_t>{1, 1, 1},
                                           std::vector<std::uint16_t>{2, 7, 1, 3}));

TEST(PinMove, ExactlyToTheEndIsNoOverflow) {
  const NodeChain chain({2, 3});
  const Pin top{.node = chain.rows()[0].node};
  EXPECT_EQ(top.down(4), (PinMove{Pin{chain.rows()[4].node, 2, 0}, 0}));
  EXPECT_EQ(top.down(5), (PinMove{Pin{chain.rows()[4].node, 2, 0}, 1}));
  EXPECT_FALSE(top.down(4).overflowed());
  EXPECT_TRUE(top.up(1).overflowed());
}

// Reading order against the rows' places in the list, over pins of every
// row and three columns.
TEST_P(PinMoves, BeforeFollowsReadingOrder) {
  const NodeChain chain(GetParam());
  const std::int64_t count = std::int64_t(chain.rows().size());
  for (std::int64_t a = 0; a < count; ++a) {
    for (std::int64_t b = 0; b < count; ++b) {
      for (const std::uint16_t ax : {0, 3, 9}) {
        for (const std::uint16_t bx : {0, 3, 9}) {
          const Pin pa{.node = chain.rows()[a].node, .y = chain.rows()[a].y, .x = ax};
          const Pin pb{.node = chain.rows()[b].node, .y = chain.rows()[b].y, .x = bx};
          EXPECT_EQ(pa.before(pb), a < b || (a == b && ax < bx)) << "rows " << a << ", " << b;
        }
      }
    }
  }
}

}  // namespace
}  // namespace nimbrel::terminal
