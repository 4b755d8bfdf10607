#include "config/DefaultBindings.h"

#include <gtest/gtest.h>

#include "base/TestWriters.h"
#include "config/Keybinds.h"
#include "input/SetIntegrity.h"
#include "support/LogCapture.h"

namespace nimbrel::config {
namespace {

using input::Binding::Action;
using input::Binding::Set;
using input::Binding::Trigger;
using input::testing::formatted;

Trigger trigger(std::string_view text) { return *Trigger::parse(text); }
Action action(std::string_view text) { return *Action::parse(text); }

Keybinds defaults() {
  Keybinds keybinds(heapAllocator());
  EXPECT_TRUE(keybinds.addDefaults());
  return keybinds;
}

TEST(DefaultBindings, AreNinetyThreeConsumedLeavesOfTheRootSet) {
  const Keybinds keybinds = defaults();
  ASSERT_EQ(keybinds.set().bindings().size(), 93u);
  EXPECT_EQ(input::Binding::checkIntegrity(keybinds.set()), std::nullopt);
  EXPECT_TRUE(keybinds.tables().empty());
  std::size_t performable = 0;
  for (const DefaultBinding& binding : defaultBindings()) {
    const Set::Bindings::Entry* entry = keybinds.set().get(trigger(binding.trigger));
    ASSERT_NE(entry, nullptr) << binding.trigger;
    const auto& leaf = std::get<Set::Leaf>(entry->value);
    EXPECT_EQ(formatted(entry->key), binding.trigger);
    EXPECT_EQ(leaf.action, action(binding.action)) << binding.trigger;
    EXPECT_EQ(leaf.flags, (input::Binding::Flags{.performable = binding.performable})) << binding.trigger;
    performable += binding.performable;
  }
  EXPECT_EQ(performable, 21u);
}

TEST(DefaultBindings, MenusShowTheLastPlainBindingOfAnAction) {
  const Keybinds keybinds = defaults();
  const struct {
    std::string_view action;
    std::optional<std::string_view> shortcut;
  } cases[] = {
      {"copy_to_clipboard:mixed", "copy"},
      {"paste_from_clipboard", "paste"},
      {"goto_tab:1", "super+1"},
      {"toggle_fullscreen", "super+ctrl+f"},
      {"previous_tab", "super+shift+["},
      {"next_tab", "super+shift+]"},
      {"jump_to_prompt:-1", "super+arrow_up"},
      {"jump_to_prompt:1", "super+arrow_down"},
      {"undo", std::nullopt},
      {"redo", std::nullopt},
      {"end_search", std::nullopt},
      {"adjust_selection:left", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<Trigger> shortcut = keybinds.set().getTrigger(action(c.action));
    EXPECT_EQ(shortcut ? std::optional(formatted(*shortcut)) : std::nullopt, c.shortcut) << c.action;
  }
}

TEST(DefaultBindings, BindTheDocumentedKeys) {
  const Keybinds keybinds = defaults();
  const auto bound = [&](std::string_view text) -> std::optional<std::string> {
    const Set::Bindings::Entry* entry = keybinds.set().get(trigger(text));
    if (entry == nullptr) return std::nullopt;
    return formatted(std::get<Set::Leaf>(entry->value).action);
  };
  EXPECT_EQ(bound("super+9"), "last_tab");
  EXPECT_EQ(bound("super+digit_9"), std::nullopt);
  EXPECT_EQ(bound("super+shift+t"), "undo");
  EXPECT_EQ(bound("super+z"), "undo");
  EXPECT_EQ(bound("super+C"), "copy_to_clipboard:mixed");  // letter case does not matter
  // The escape stays written out until the text is sent.
  EXPECT_EQ(std::get<Set::Leaf>(keybinds.set().get(trigger("super+backspace"))->value).action,
            Action::make<input::Binding::ActionTag::text>("\\x15"));
}

TEST(DefaultBindings, ComeBackAfterClear) {
  testing::LogCapture quiet;
  const Keybinds expected = defaults();
  Keybinds keybinds(heapAllocator());
  ASSERT_TRUE(keybinds.parseCLI("foo/a=new_tab"));
  ASSERT_TRUE(keybinds.parseCLI("clear"));
  EXPECT_TRUE(keybinds.set().empty());
  ASSERT_TRUE(keybinds.parseCLI(""));
  EXPECT_TRUE(keybinds.set().eql(expected.set()));
  EXPECT_TRUE(keybinds.tables().empty());
}

}  // namespace
}  // namespace nimbrel::config
