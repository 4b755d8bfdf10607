/*
 * Checks which queries get the option, and that running its action posts the query from the window
 * current at that moment. A recorder collects the posted notifications.
 */
#include "terminal/palette/TerminalPaletteAskAgent.h"

#include <gtest/gtest.h>

#include "base/testing/NotificationRecorder.h"

namespace vorlix {
namespace {

namespace Ask = TerminalPaletteAskAgent;

bool knowsNothing(std::string_view) { return false; }

TEST(TerminalPaletteAskAgent, OffersToAskOnlyForSentencesOfThreeCharactersOrMore) {
  const struct {
    std::string query;
    bool offered;
  } cases[] = {
      {"?a", false},    // natural, but two characters
      {"?\u00e9", false},
      {"?ab", true},
      {"how do I undo a commit", true},
      {"git status", false},
      {"ls -la | wc -l", false},
  };
  for (const auto& c : cases) {
    // The lookup may be empty here because no action is run.
    const auto options = Ask::askAgentOptions(c.query, knowsNothing, {});
    ASSERT_EQ(options.size(), c.offered ? 1u : 0u) << c.query;
    if (!c.offered) continue;
    EXPECT_EQ(options[0].commandID(), "ai:ask_agent");
    EXPECT_EQ(options[0].title(), "Ask the agent: " + c.query);
    EXPECT_EQ(options[0].description(), "Send this to the agent sidebar instead of running it");
    EXPECT_EQ(options[0].leadingIcon(), "sparkles");
  }
}

TEST(TerminalPaletteAskAgent, ChoosingItPostsTheSentenceFromTheWindowFoundWhenItRuns) {
  testing::NotificationRecorder posted({"vorlix.showAgentSidebar"});
  // Only the addresses of these two matter; they stand in for windows.
  int firstWindow = 0;
  int laterWindow = 0;
  const void* window = &firstWindow;
  const auto options = Ask::askAgentOptions("how do I undo a commit", knowsNothing, [&] { return window; });
  ASSERT_EQ(options.size(), 1u);
  // Changed after the option was built, so a window captured too early would show up as
  // firstWindow below.
  window = &laterWindow;
  options[0].action()();
  ASSERT_EQ(posted.posted().size(), 1u);
  EXPECT_EQ(posted.posted()[0].sender, &laterWindow);
  EXPECT_EQ(posted.posted()[0].userInfo.get<std::string>("prompt"), "how do I undo a commit");

  // The same action runs a second time with no window: it still posts, with a null sender, so it
  // does not use itself up.
  window = nullptr;
  options[0].action()();
  ASSERT_EQ(posted.posted().size(), 2u);
  EXPECT_EQ(posted.posted()[1].sender, nullptr);
}

}  // namespace
}  // namespace vorlix
