/*
 * Pins the core's numbers by writing them out as plain integers, so a renumbered constant in the
 * core's header fails here.
 */
#include "bridge/SplitDirections.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(SplitFocusDirection, TheCoresValuesPutLeftBeforeDownAndNothingElseIsADirection) {
  // The index is the core's value, so this order is the core's and not that of the enum.
  const std::optional<SplitFocusDirection> expected[] = {
      SplitFocusDirection::previous, SplitFocusDirection::next, SplitFocusDirection::up,
      SplitFocusDirection::left,     SplitFocusDirection::down, SplitFocusDirection::right,
  };
  for (std::int32_t value = 0; value < 6; ++value) EXPECT_EQ(splitFocusDirectionFromCore(value), expected[value]);
  // The first value past each end of the range, where a lookup without a check would read outside.
  EXPECT_EQ(splitFocusDirectionFromCore(6), std::nullopt);
  EXPECT_EQ(splitFocusDirectionFromCore(-1), std::nullopt);
}

TEST(SplitResizeDirection, TheCoresFourValuesAreTheDirectionsAndNothingElseIs) {
  const std::optional<SplitResizeDirection> expected[] = {
      SplitResizeDirection::up, SplitResizeDirection::down, SplitResizeDirection::left, SplitResizeDirection::right};
  for (std::int32_t value = 0; value < 4; ++value) EXPECT_EQ(splitResizeDirectionFromCore(value), expected[value]);
  EXPECT_EQ(splitResizeDirectionFromCore(4), std::nullopt);
  EXPECT_EQ(splitResizeDirectionFromCore(-1), std::nullopt);
}

}  // namespace
}  // namespace vorlix
