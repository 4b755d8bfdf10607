/*
 * Checks the ordering, the column arithmetic and the plain output on small tables of cases,
 * without a terminal: printColumns is not run here.
 */
#include "cli/ListColors.h"

#include <gtest/gtest.h>

#include <string>

#include "base/TestWriters.h"

namespace nimbrel::cli::listColors {
namespace {

struct OrderCase {
  std::string_view first;
  std::string_view second;
};

// Each row's first name sorts strictly before its second.
TEST(ListColors, NamesSortWithLettersFolded) {
  const OrderCase cases[] = {
      {"alice blue", "AliceBlue"},  // a space before any letter
      {"Azure", "beige"},
      {"tan", "tan1"},
      {"gray", "Gray0"},
      {"gray9", "gray90"},
      {"Gray10", "gray2"},
      {"light blue", "LightBlue"},
  };
  // Asking both ways round shows the order is strict; a comparison that answered true for equal
  // names would fail the second check.
  for (const OrderCase& c : cases) {
    EXPECT_TRUE(lessThan(c.first, c.second)) << c.first << " < " << c.second;
    EXPECT_FALSE(lessThan(c.second, c.first)) << c.second << " < " << c.first;
  }
  // Names equal once folded are less in neither direction.
  EXPECT_FALSE(lessThan("Red", "red"));
  EXPECT_FALSE(lessThan("red", "Red"));
}

struct LayoutCase {
  std::uint16_t terminal_width;
  std::uint16_t columns;
  std::uint16_t rows;
};

TEST(ListColors, LayoutFillsTheWidthWithColumns) {
  const LayoutCase cases[] = {
      {0, 1, 783},   // narrower than one column: still one
      {20, 1, 783},
      {35, 1, 783},  // 35 + 2 is one column's width
      {71, 1, 783},
      {72, 2, 392},
      {120, 3, 261},
      {0xFFFF, 1771, 1},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.terminal_width);
    // 782 names, the longest 22 bytes, make columns of 22 + 15 = 37. A width of 72 gives (72 + 2)
    // / 37 = 2 columns and 782 / 2 + 1 = 392 rows.
    const Layout layout = listColors::layout(c.terminal_width, 782, 22);
    EXPECT_EQ(layout.column_width, 37);
    EXPECT_EQ(layout.columns, c.columns);
    EXPECT_EQ(layout.rows, c.rows);
  }
}

TEST(ListColors, PlainLinesGiveTheNameAndLowerCaseHexadecimal) {
  // The components 0 and 10 check that small values keep their leading zero.
  const NamedColor colors[] = {{"Alice Blue", {240, 248, 255}}, {"x", {0, 10, 171}}};
  input::testing::StringWriter out;
  ASSERT_TRUE(writePlain(out, colors));
  EXPECT_EQ(out.text, "Alice Blue = #f0f8ff\nx = #000aab\n");
}

}  // namespace
}  // namespace nimbrel::cli::listColors
