/*
 * Runs a table of variable values through the lookup, each in a fresh environment.
 */
#include "base/LaunchSource.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(LaunchSource, TheVariableMatchesExactlyAndAnyOtherTextIsTheApp) {
  const struct {
    std::optional<std::string> value;
    LaunchSource expected;
  } cases[] = {
      {std::nullopt, LaunchSource::cli}, {"cli", LaunchSource::cli},          {"app", LaunchSource::app},
      {"APP", LaunchSource::app},        {"tool-run", LaunchSource::toolRun}, {"CLI", LaunchSource::app},
      {"", LaunchSource::app},
  };
  for (const auto& row : cases) {
    Environment environment;
    // A row without a value leaves the variable unset, which is not the same as setting it to "":
    // unset gives `cli`, empty text gives `app`.
    if (row.value) environment.variables["VORLIX_MAC_LAUNCH_SOURCE"] = *row.value;
    EXPECT_EQ(launchSource(environment), row.expected) << row.value.value_or("(unset)");
  }
}

}  // namespace
}  // namespace vorlix
