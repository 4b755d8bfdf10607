/*
 * Pins the table's size, ends, order and the Unicode properties of its marks, since a mark's
 * position is its meaning and a shifted entry would renumber those after it.
 */
#include "renderer/PlaceholderDiacritics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "terminal/unicode/Properties.h"

namespace nimbrel::renderer {
namespace {

TEST(PlaceholderDiacritics, AreTheAscendingCombiningMarksTheProtocolNumbers) {
  const std::span<const char32_t> marks = placeholderDiacritics();
  ASSERT_EQ(marks.size(), 297u);
  EXPECT_EQ(marks.front(), U'\u0305');
  EXPECT_EQ(marks.back(), U'\U0001D244');
  // Looks for a neighbour pair whose left mark is greater or equal, so a duplicate fails too.
  EXPECT_EQ(std::ranges::adjacent_find(marks, std::greater_equal<>{}), marks.end()) << "strictly ascending";
  for (const char32_t mark : marks) {
    const auto properties = terminal::unicode::Properties::get(mark);
    // A mark has to extend the grapheme before it and take no width to stay in the placeholder's
    // own cell.
    EXPECT_EQ(properties.graphemeClass(), terminal::unicode::GraphemeClass::extend) << std::hex << std::uint32_t(mark);
    EXPECT_EQ(properties.width(), 0) << std::hex << std::uint32_t(mark);
  }
}

}  // namespace
}  // namespace nimbrel::renderer
