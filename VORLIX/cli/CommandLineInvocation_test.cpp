/*
 * Checks the decision with one table, in which each row gives a name, its arguments and the
 * environment to build. The loop makes a fresh environment for every row, so no variable carries
 * over from one to the next.
 */
#include "cli/CommandLineInvocation.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vorlix {
namespace {

TEST(CommandLineInvocation, TheNameTheFirstArgumentAndTheLaunchSourceDecide) {
  // The "+version" and "-psn_0_1" rows use an empty environment to show that their refusal comes
  // first. "-psn" lacks the underscore, so it is an ordinary option and "app" makes it a launch.
  // "APP" and "app " show that the source is compared exactly.
  const struct {
    std::string_view name;
    // Only the first one decides: "status" followed by "--help" is a call because of "status".
    std::vector<std::string> arguments;
    std::optional<std::string> source;  // VORLIX_MAC_LAUNCH_SOURCE; nothing: unset
    bool emptyEnvironment;
    bool expected;
  } cases[] = {
      {"vorlix", {"status"}, std::nullopt, false, true},
      {"VorLix", {"status"}, std::nullopt, false, true},
      {"vorlix-code", {"status"}, std::nullopt, false, false},
      {"", {"status"}, std::nullopt, false, false},
      {"vorlix", {}, std::nullopt, false, false},
      {"vorlix", {"+version"}, std::nullopt, true, false},
      {"vorlix", {"-psn_0_1"}, std::nullopt, true, false},
      {"vorlix", {"-psn"}, "app", false, false},
      {"vorlix", {"-h"}, "app", false, true},
      {"vorlix", {"--help"}, "app", false, true},
      {"vorlix", {"-v"}, "app", false, true},
      {"vorlix", {"--version"}, "app", false, true},
      {"vorlix", {"--install"}, "app", false, true},
      {"vorlix", {"--uninstall"}, "app", false, true},
      {"vorlix", {"--font-size=13"}, "app", false, false},
      {"vorlix", {"--font-size=13"}, "APP", false, true},
      {"vorlix", {"--font-size=13"}, "app ", false, true},
      {"vorlix", {"--font-size=13"}, "cli", false, true},
      {"vorlix", {"--font-size=13"}, std::nullopt, false, true},
      {"vorlix", {"--x"}, std::nullopt, true, true},
      {"vorlix", {"status", "--help"}, "app", false, true},
      {"vorlix", {""}, "app", false, true},
  };
  for (const auto& row : cases) {
    Environment environment;
    // Keeps the environment from being empty when the source is unset, so such a row gets past the
    // empty-environment rule to the last one.
    if (!row.emptyEnvironment) environment.variables["HOME"] = "/home/someone";
    if (row.source) environment.variables["VORLIX_MAC_LAUNCH_SOURCE"] = *row.source;
    // The message tests for an empty list before it calls front(), which is undefined on an empty
    // vector.
    EXPECT_EQ(isCommandLineInvocation(row.name, row.arguments, environment), row.expected)
        << row.name << " " << (row.arguments.empty() ? "(none)" : row.arguments.front()) << " source "
        << row.source.value_or("(unset)") << (row.emptyEnvironment ? " empty" : "");
  }
}

}  // namespace
}  // namespace vorlix
