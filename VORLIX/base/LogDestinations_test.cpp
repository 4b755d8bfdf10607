/*
 * Feeds a table of setting texts to the parser and compares both flags with the expected ones.
 */
#include "base/LogDestinations.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(LogDestinations, VorlixLogIsReadAsTheCoreReadsNimbrelLog) {
  // Written out rather than default-constructed, so that a change to the struct's own defaults
  // fails the rows that expect them.
  const LogDestinations defaults{.standardError = false, .journal = true};
  const struct {
    std::optional<std::string_view> value;
    LogDestinations expected;
  } cases[] = {
      {std::nullopt, defaults},
      {"stderr", {.standardError = true, .journal = true}},
      {" stderr ,no-macos", {.standardError = true, .journal = false}},
      {"no-macos", {.standardError = false, .journal = false}},
      {"true", {.standardError = true, .journal = true}},
      {"0", {.standardError = false, .journal = false}},
      {"stderr,bogus", defaults},
      {"stderr,", defaults},
      {"", defaults},
      {"TRUE", defaults},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(parseLogDestinations(test.value), test.expected) << test.value.value_or("(unset)");
  }
}

}  // namespace
}  // namespace vorlix
