/*
 * Checks what an option works out for itself: lowered texts, identity, and whether it asks for an
 * argument.
 */
#include "terminal/palette/CommandOption.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace vorlix {
namespace {

TEST(CommandOption, LowersTitleAndSubtitleOnceWhenMade) {
  // Lowering reaches past ASCII: É becomes é and the single letter Ǆ becomes ǆ, while ß is
  // lowercase already.
  const CommandOption withSubtitle({.title = "Straße ÉCRAN", .subtitle = "Ǆ Tab"});
  EXPECT_EQ(withSubtitle.loweredTitle(), "straße écran");
  EXPECT_EQ(withSubtitle.loweredSubtitle(), "ǆ tab");
  const CommandOption withoutSubtitle({.title = "New Tab"});
  EXPECT_EQ(withoutSubtitle.loweredSubtitle(), "");
}

TEST(CommandOption, IsEqualAndHashedByItsIdAlone) {
  // Same fields, but each construction draws its own id.
  const CommandOption first({.commandID = "tab:new", .title = "New Tab"});
  const CommandOption second({.commandID = "tab:new", .title = "New Tab"});
  const CommandOption copy = first;
  EXPECT_NE(first, second);
  EXPECT_EQ(first, copy);
  // Three go in, but copy carries first's id, so two stay.
  const std::unordered_set<CommandOption> options{first, second, copy};
  EXPECT_EQ(options.size(), 2u);
}

TEST(CommandOption, AsksForAnArgumentOnlyWithBothPromptAndAction) {
  // Does nothing, since only its presence counts.
  const auto take = [](const std::string&) {};
  EXPECT_TRUE(CommandOption({.title = "a", .argumentPrompt = "Name", .argumentAction = take}).asksForArgument());
  EXPECT_FALSE(CommandOption({.title = "b", .argumentPrompt = "Name"}).asksForArgument());
  EXPECT_FALSE(CommandOption({.title = "c", .argumentAction = take}).asksForArgument());
}

}  // namespace
}  // namespace vorlix
