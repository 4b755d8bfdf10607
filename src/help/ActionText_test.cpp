/*
 * Checks the action help lookup, first on hand-picked names and then against a linear scan that
 * serves as the oracle. Names one byte away from real ones probe the edges of the length groups
 * the lookup searches, and seeded random strings cover the rest, so a failure repeats on the next
 * run. Both comparisons take the whole optional, so a miss has to agree just as a text does.
 */
#include "help/ActionText.h"

#include <gtest/gtest.h>

#include <string>

#include "input/Action.h"
#include "help/TestNames.h"

namespace nimbrel::help {
namespace {

using input::Binding::ActionTag;

// The oracle: every action compared in turn.
std::optional<std::string_view> scanned(std::string_view name) {
  for (const ActionTag tag : input::enumValues<ActionTag>()) {
    if (input::enumName(tag) == name) return input::Binding::help(tag);
  }
  return std::nullopt;
}

TEST(ActionText, FindsExactNamesOnly) {
  struct Case {
    std::string_view name;
    std::optional<ActionTag> found;
  };
  // "language" is a configuration key, not an action, so it has to miss here. "qu" and the name
  // with an added x show that neither a prefix nor an extension matches.
  const Case cases[] = {
      {"quit", ActionTag::quit},
      {"toggle_window_float_on_top", ActionTag::toggle_window_float_on_top},
      {"csi", ActionTag::csi},
      {"reset", ActionTag::reset},
      {"Quit", std::nullopt},
      {"qu", std::nullopt},
      {"toggle_window_float_on_topx", std::nullopt},
      {"language", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto text = actionText(c.name);
    ASSERT_EQ(text.has_value(), c.found.has_value());
    if (c.found) {
      EXPECT_EQ(*text, input::Binding::help(*c.found));
    }
  }
}

TEST(ActionText, EveryActionHasText) {
  for (const ActionTag tag : input::enumValues<ActionTag>()) {
    const auto text = actionText(input::enumName(tag));
    // Stops the test on a miss, since the next line dereferences the optional.
    ASSERT_TRUE(text) << input::enumName(tag);
    EXPECT_FALSE(text->empty());
  }
}

TEST(ActionText, AgreesWithAScanOnNamesChangedCutOrGrown) {
  testing::forEachNearName(input::enum_names<ActionTag>, [](const std::string& name) {
    ASSERT_EQ(actionText(name), scanned(name)) << "name: " << name;
  });
}

TEST(ActionText, AgreesWithAScanOnRandomStrings) {
  testing::forEachRandomName("abcdefghijklmnopqrstuvwxyz_", 30, [](const std::string& name) {
    ASSERT_EQ(actionText(name), scanned(name)) << "name: " << name;
  });
}

}  // namespace
}  // namespace nimbrel::help
