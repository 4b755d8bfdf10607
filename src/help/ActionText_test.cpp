#include "help/ActionText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "input/Action.h"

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
    ASSERT_TRUE(text) << input::enumName(tag);
    EXPECT_FALSE(text->empty());
  }
}

TEST(ActionText, AgreesWithAScanOnNamesChangedCutOrGrown) {
  const char replacements[] = {'a', 'z', '_', 'A', '\0', '\xff', ':'};
  const auto check = [](const std::string& name) {
    ASSERT_EQ(actionText(name), scanned(name)) << "name: " << name;
  };
  for (const std::string_view original : input::enum_names<ActionTag>) {
    const std::string name(original);
    for (std::size_t at = 0; at <= name.size(); ++at) {
      check(name.substr(0, at));
      for (const char added : replacements) check(std::string(name).insert(at, 1, added));
      if (at == name.size()) continue;
      check(std::string(name).erase(at, 1));
      for (const char replacement : replacements) {
        std::string changed = name;
        changed[at] = replacement;
        check(changed);
      }
    }
  }
}

TEST(ActionText, AgreesWithAScanOnRandomStrings) {
  std::mt19937 random(69);
  const std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz_";
  std::uniform_int_distribution<std::size_t> length(0, 30);
  std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 20000; ++round) {
    std::string name(length(random), '\0');
    const bool any_byte = round % 2 == 0;
    for (char& c : name) c = any_byte ? char(byte(random)) : alphabet[letter(random)];
    ASSERT_EQ(actionText(name), scanned(name)) << "name: " << name;
  }
}

}  // namespace
}  // namespace nimbrel::help
