/*
 * Parses the Stop hook snippet as JSON and checks its shape and the ends and output of its
 * command.
 */
#include "terminal/queue/QueueDrainingHelp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace vorlix {
namespace {

TEST(QueueDrainingHelp, TheSnippetIsTenLinesOfJSONWhoseHookWritesTheFinishMarksToThePane) {
  const std::string& snippet = queueStopHookSnippet();
  EXPECT_EQ(std::ranges::count(snippet, '\n'), 9);
  const nlohmann::json parsed = nlohmann::json::parse(snippet);
  const nlohmann::json& hook = parsed.at("hooks").at("Stop").at(0).at("hooks").at(0);
  EXPECT_EQ(hook.at("type"), "command");
  const std::string command = hook.at("command");
  // Parsing has already removed the JSON escapes, so the raw strings here show the command as the
  // shell receives it.
  EXPECT_TRUE(command.starts_with(R"({ d="${NIMBREL_PANE_TTY}"; )")) << command;
  EXPECT_NE(command.find(R"(printf '\e]133;C\a\e]133;D;0\a' > "$d")"), std::string::npos) << command;
  EXPECT_TRUE(command.ends_with("} 2>/dev/null || true"));
}

}  // namespace
}  // namespace vorlix
