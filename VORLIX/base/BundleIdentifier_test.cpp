/*
 * Runs the suffix function over a table of identifiers. The release identifier is matched exactly,
 * so one that differs only in case still gets a suffix, here "-VORLIX".
 */
#include "base/BundleIdentifier.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(BundleIdentifier, OnlyTheReleaseIdentifierHasNoSuffix) {
  const struct {
    std::string_view identifier;
    std::string_view suffix;
  } cases[] = {
      {"com.densworthy.vorlix", ""},
      {"com.densworthy.vorlix.dev", "-dev"},
      {"com.densworthy.vorlix.nightly.beta", "-beta"},
      {"vorlix", "-vorlix"},
      {"com.densworthy.VORLIX", "-VORLIX"},
  };
  for (const auto& row : cases) EXPECT_EQ(instanceSuffix(row.identifier), row.suffix) << row.identifier;
}

}  // namespace
}  // namespace vorlix
