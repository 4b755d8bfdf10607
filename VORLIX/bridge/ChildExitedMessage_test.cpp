/*
 * Checks the exit notice and the run time format through tables of input and expected output. The
 * first table compares whole messages, so text and level must both match; the second goes straight
 * to the formatter and probes the edges between units.
 */
#include "bridge/ChildExitedMessage.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using Level = ChildExitedMessage::Level;

constexpr std::string_view normal_exit = "Process exited. Press any key to close the terminal.";

// The threshold is 250 ms for each row, so 250 still counts as short and 251 does not. A short run
// is an error even with exit code 0.
TEST(ChildExitedMessage, ACommandThatRanPastTheThresholdIsJudgedByItsExitCodeAndAShortOneIsAnError) {
  const struct {
    std::int32_t exitCode;
    std::uint64_t runtime;
    ChildExitedMessage expected;
  } cases[] = {
      {0, 5000, {std::string(normal_exit), Level::success}},
      {1, 5000, {std::string(normal_exit), Level::error}},
      {-9, 251, {std::string(normal_exit), Level::error}},
      {0, 251, {std::string(normal_exit), Level::success}},
      {0, 120, {"Process exited after **`120 ms`**. Press any key to close the terminal.", Level::error}},
      {0, 250, {"Process exited after **`250 ms`**. Press any key to close the terminal.", Level::error}},
      {0, 0, {"Process exited after **`0 ms`**. Press any key to close the terminal.", Level::error}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(testing::Message() << "exit " << row.exitCode << " after " << row.runtime << " ms");
    EXPECT_EQ(ChildExitedMessage::forExit(row.exitCode, row.runtime, 250ms), row.expected);
  }
}

// 59'999 and 60'000 sit on either side of the minute edge. 100'000 / 60'000 is 1.6666..., rounded
// to 1.667, and the last row needs more than 32 bits and shows digit grouping.
TEST(ChildExitedMessage, TheRunTimeIsWrittenInMillisecondsUpToASecondAndInItsNaturalUnitAbove) {
  const struct {
    std::uint64_t milliseconds;
    std::string_view text;
  } cases[] = {
      {120, "120 ms"},          {1000, "1,000 ms"},       {1001, "1.001 sec"},   {1500, "1.5 sec"},
      {5000, "5 sec"},          {59'999, "59.999 sec"},   {60'000, "1 min"},     {90'000, "1.5 min"},
      {100'000, "1.667 min"},   {3'600'000, "1 hr"},      {5'400'000, "1.5 hr"}, {36'000'000'000, "10,000 hr"},
  };
  for (const auto& row : cases) EXPECT_EQ(formattedRunTime(row.milliseconds), row.text) << row.milliseconds;
}

}  // namespace
}  // namespace vorlix
