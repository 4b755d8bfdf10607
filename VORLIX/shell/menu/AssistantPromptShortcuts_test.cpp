// The sidebar agent's fixed prompt points users at the keys the menus
// really bind.

#include <string>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent/tools/AgentToolRunner.h"
#include "shell/testing/AppDelegateFixture.h"

namespace vorlix {
namespace {

class AssistantPromptShortcutsTest : public testing::AppDelegateFixture {
 protected:
  // The first item anywhere in the menu bar that sends `action`, with the
  // title of the menu it is in.
  std::pair<const MenuItem*, std::string> itemOf(std::string_view action) {
    std::pair<const MenuItem*, std::string> found{nullptr, {}};
    const auto search = [&](const auto& self, const Menu& menu, const std::string& title) -> void {
      for (const std::shared_ptr<MenuItem>& item : menu.items) {
        if (found.first != nullptr) return;
        if (item->action == action) found = {item.get(), title};
        if (item->submenu) self(self, *item->submenu, item->title);
      }
    };
    search(search, delegate->mainMenu().root(), "");
    return found;
  }

  std::string keyOf(std::string_view action) {
    const MenuItem* const item = itemOf(action).first;
    return item != nullptr && item->keyEquivalent ? item->keyEquivalent->symbolString() : std::string();
  }
};

TEST_F(AssistantPromptShortcutsTest, TheMapShowsTheMenusKeys) {
  make();
  launch();
  struct Case {
    const char* action;
    // What follows the key in the prompt.
    const char* after;
  };
  const Case cases[] = {
      {"toggleLeftSidebar:", ") holds the project rail"},
      {"toggleRightSidebar:", ") shows Agent, Prompts"},
      {"toggleQuickSwitcher:", " the quick switcher"},
      {"openHelpTab:", " the in-app help"},
      {"toggleCommandPalette:", " opens the command palette"},
  };
  const std::string& prompt = AgentToolRunner::inAppAssistantPrompt();
  for (const Case& c : cases) {
    const std::string key = keyOf(c.action);
    ASSERT_FALSE(key.empty()) << c.action;
    EXPECT_THAT(prompt, ::testing::HasSubstr(key + c.after)) << c.action;
  }
  // The Settings window has no key, so the map names where its item is.
  const auto [settings, menu] = itemOf("showSettings:");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->keyEquivalent, std::nullopt);
  EXPECT_THAT(prompt, ::testing::HasSubstr(menu + " › " + settings->title + " opens the Settings window"));
}

}  // namespace
}  // namespace vorlix
