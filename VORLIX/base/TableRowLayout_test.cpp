/*
 * Checks how a row's width is shared out from two sides: worked examples small enough to verify by
 * hand, and 5000 random tables compared with a plain second writing of the same rules. The random
 * run also tests properties that need no reference, namely that the widths fill the room and that
 * floors hold while shrinking above them.
 */
#include "base/TableRowLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>

namespace {

using vorlix::TableRowLayout;

void expectWidths(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance,
                  const char* why) {
  // A failed ASSERT returns from this helper, so the loop below does not index past the shorter
  // vector; the calling test still goes on.
  ASSERT_EQ(actual.size(), expected.size()) << why;
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << why << " column " << i;
}

TEST(TableRowLayout, DistributesAsTheTableExamplesSay) {
  // The surplus of 150 is split 2 to 1 like the natural widths: 100 + 100 and 50 + 50.
  expectWidths(TableRowLayout::distribute(2, std::vector{100.0, 50.0}, 300), {200, 100}, 1e-9, "surplus shared");
  expectWidths(TableRowLayout::distribute(2, std::vector{70.0, 50.0}, 120), {70, 50}, 1e-9, "exact fit");
  // Floors 52 and 50 (sum 102), above the 90 given: each keeps its floor's share.
  expectWidths(TableRowLayout::distribute(2, std::vector{70.0, 50.0}, 90), {90 * 52 / 102.0, 90 * 50 / 102.0}, 1e-9,
               "below the floors");
  // The same case as rounded figures: 90 * 52 / 102 is about 45.88, and the other column gets the
  // remaining 44.12.
  EXPECT_NEAR(TableRowLayout::distribute(2, std::vector{70.0, 50.0}, 90)[0], 45.9, 0.05);
  EXPECT_NEAR(TableRowLayout::distribute(2, std::vector{70.0, 50.0}, 90)[1], 44.1, 0.05);
  // Slacks 48 and 0: only the wide column gives way.
  expectWidths(TableRowLayout::distribute(2, std::vector{100.0, 50.0}, 110), {60, 50}, 1e-9, "above the floors");
  EXPECT_TRUE(TableRowLayout::distribute(0, {}, 100).empty());
  // Two natural widths cannot describe three columns, so they are ignored and each column gets 90
  // / 3.
  expectWidths(TableRowLayout::distribute(3, std::vector{1.0, 2.0}, 90), {30, 30, 30}, 1e-9, "counts differ");
  // Negative room is raised to 0 before it is divided, so no width comes out negative.
  expectWidths(TableRowLayout::distribute(2, std::vector{1.0, 2.0}, -5), {0, 0}, 1e-9, "no room");
  expectWidths(TableRowLayout::distribute(2, std::vector{0.0, 0.0}, 50), {25, 25}, 1e-9, "no natural width");
}

TEST(TableRowLayout, WithoutAProposalARowIsAsWideAsItsNaturalWidths) {
  const TableRowLayout row{.natural = {22, 232, 40}};
  // 22 + 232 + 40. The infinite and zero proposals below fall back to the same sum.
  EXPECT_EQ(row.rowWidth(std::nullopt), 294);
  EXPECT_EQ(row.rowWidth(std::numeric_limits<double>::infinity()), 294);
  EXPECT_EQ(row.rowWidth(0), 294);
  EXPECT_EQ(row.rowWidth(100), 100);
}

TEST(TableRowLayout, NaturalWidthsAreCappedAndPadded) {
  EXPECT_EQ(vorlix::naturalColumnWidth(300), 232);
  EXPECT_EQ(vorlix::naturalColumnWidth(10), 22);
  // 9.2 is rounded up to 10 before the 12 is added.
  EXPECT_EQ(vorlix::naturalColumnWidth(9.2), 22);
  EXPECT_EQ(vorlix::naturalColumnWidth(0), 12);
}

// The five rules written again, one branch each.
std::vector<double> reference(std::size_t count, const std::vector<double>& natural, double available) {
  std::vector<double> out;
  if (count < 1) return out;
  if (natural.size() != count || available <= 0) return std::vector<double>(count, std::max(available, 0.0) / count);
  double sum = 0;
  for (double width : natural) sum += width;
  if (sum <= 0) return std::vector<double>(count, available / count);
  if (available >= sum) {
    for (double width : natural) out.push_back(width + (available - sum) * width / sum);
    return out;
  }
  double floors = 0;
  double slacks = 0;
  for (double width : natural) {
    floors += std::min(width, 52.0);
    // Slack is added up column by column here, where distribute subtracts the floors' sum from the
    // total, so the two can differ by rounding.
    slacks += width - std::min(width, 52.0);
  }
  for (double width : natural) {
    const double floor = std::min(width, 52.0);
    if (available > floors) {
      out.push_back(slacks <= 0 ? available / count : floor + (available - floors) * (width - floor) / slacks);
    } else {
      out.push_back(available * floor / floors);
    }
  }
  return out;
}

TEST(TableRowLayout, AgreesWithTheRulesOnRandomTables) {
  // The fixed seed repeats the same tables on each run with a given standard library, so a failing
  // trial number can be reproduced.
  std::mt19937 random(20261230);
  std::uniform_int_distribution<std::size_t> columns(0, 8);
  std::uniform_real_distribution<double> width(0, 300);
  // Eight columns have floors of at most 416 and natural widths of up to 2400 together, so this
  // range reaches the surplus, both kinds of shrinking and the case without room.
  std::uniform_real_distribution<double> room(-50, 1500);
  std::bernoulli_distribution mismatched(0.05);
  for (int trial = 0; trial < 5000; ++trial) {
    const std::size_t count = columns(random);
    // About one table in twenty gets one natural width too many, to reach the even split for
    // differing counts.
    std::vector<double> natural(mismatched(random) ? count + 1 : count);
    for (double& value : natural) value = width(random);
    const double available = room(random);
    const std::vector<double> widths = TableRowLayout::distribute(count, natural, available);
    const std::vector<double> expected = reference(count, natural, available);
    ASSERT_EQ(widths.size(), expected.size());
    for (std::size_t i = 0; i < widths.size(); ++i) ASSERT_NEAR(widths[i], expected[i], 1e-9) << "trial " << trial;
    // Without columns the widths add up to 0, which would fail the check against positive room.
    if (count == 0) continue;
    // The widths fill the room whenever there is room to fill.
    if (available > 0) {
      ASSERT_NEAR(std::accumulate(widths.begin(), widths.end(), 0.0), available, 1e-6);
    }
    // Shrinking above the floors, no column goes below its floor.
    const double sum = std::accumulate(natural.begin(), natural.end(), 0.0);
    double floors = 0;
    for (double value : natural) floors += std::min(value, 52.0);
    // The limits single out the branch that shrinks above the floors; at or below their sum,
    // columns do go under 52.
    if (natural.size() == count && available > floors && available < sum && sum > floors) {
      for (std::size_t i = 0; i < count; ++i) ASSERT_GE(widths[i], std::min(natural[i], 52.0) - 1e-9);
    }
  }
}

}  // namespace
