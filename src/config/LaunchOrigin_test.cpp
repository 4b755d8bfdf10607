#include "config/LaunchOrigin.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/TestEnvironment.h"

namespace nimbrel::config {
namespace {

TEST(LaunchOrigin, ApplicationUnlessATerminalOrArgumentsSayOtherwise) {
  using Variables = std::map<std::string, std::string, std::less<>>;
  constexpr auto app = LaunchOrigin::application;
  constexpr auto cli = LaunchOrigin::command_line;
  const struct {
    const char* why;
    Variables variables;
    pid_t parent;
    std::size_t argument_count;
    LaunchOrigin expected;
  } cases[] = {
      {"nothing to go by", {}, 4242, 1, app},
      {"a terminal program", {{"TERM_PROGRAM", "xterm"}}, 4242, 1, cli},
      {"an empty terminal program", {{"TERM_PROGRAM", ""}}, 4242, 1, app},
      {"arguments besides the name", {}, 4242, 2, cli},
      {"no arguments kept at all", {}, 4242, 0, app},
      {"the launcher says app", {{"VORLIX_MAC_LAUNCH_SOURCE", "app"}, {"TERM_PROGRAM", "xterm"}}, 4242, 3, app},
      {"the launcher says something else", {{"VORLIX_MAC_LAUNCH_SOURCE", "App"}}, 4242, 2, cli},
      {"started by process 1", {{"TERM_PROGRAM", "xterm"}}, 1, 3, app},
  };
  for (const auto& c : cases) {
    platform::testing::TestEnvironment environment;
    environment.variables = c.variables;
    EXPECT_EQ(launchOrigin(environment, c.parent, c.argument_count), c.expected) << c.why;
  }
}

}  // namespace
}  // namespace nimbrel::config
