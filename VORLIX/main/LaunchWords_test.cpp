/*
 * Runs a table of command lines through takeLaunchWords and checks both results together, the
 * words left for the core and the record filled on the way.
 */
#include "main/LaunchWords.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

// Only exact words count: "--safe-mode=true" and "--open=/tmp" stay with the core, while
// "--safe-mode" behind "--open" is taken as something to open.
TEST(LaunchWords, TheApplicationsWordsLeaveTheCoresArguments) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> kept;
    LaunchRecord launch;
  } cases[] = {
      {{}, {}, {}},
      {{"vorlix"}, {"vorlix"}, {}},
      // The program's own name is never a launch word.
      {{"--open", "x"}, {"--open", "x"}, {}},
      {{"vorlix", "--font-size=13", "--safe-mode"}, {"vorlix", "--font-size=13"}, {.safeMode = true}},
      {{"vorlix", "--new-window", "--new-tab"}, {"vorlix"}, {.action = LaunchAction::newTab}},
      {{"vorlix", "--new-tab", "--x", "--new-window"}, {"vorlix", "--x"}, {.action = LaunchAction::newWindow}},
      {{"vorlix", "--open"}, {"vorlix"}, {}},
      {{"vorlix", "--a", "--open", "/tmp", "--safe-mode", "--open"},
       {"vorlix", "--a"},
       {.open = {"/tmp", "--safe-mode", "--open"}}},
      {{"vorlix", "--safe-mode=true", "--open=/tmp"}, {"vorlix", "--safe-mode=true", "--open=/tmp"}, {}},
  };
  for (const auto& row : cases) {
    // Starts from defaults for each row, so comparing the whole record also shows that no other
    // field was touched.
    LaunchRecord launch;
    EXPECT_EQ(takeLaunchWords(row.arguments, launch), row.kept);
    EXPECT_EQ(launch, row.launch);
  }
}

}  // namespace
}  // namespace vorlix
