#include "shell/menu/MenuShortcutBindings.h"

#include <gtest/gtest.h>

#include <string>

#include <fmt/core.h>

#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

// Each row's action bound to a key of its own: the core's parser reads every
// action text as the table writes it, and gives back that very key.
TEST(MenuShortcutBindings, EveryActionTextIsOneTheCoreBindsAsWritten) {
  testing::startCoreOnce();
  const auto& bindings = menuShortcutBindings();
  const auto keyOf = [](std::size_t row) {
    return static_cast<char>('a' + row % 26);
  };
  const auto modsOf = [](std::size_t row) {
    return NIMBREL_MODS_CTRL | NIMBREL_MODS_ALT | (row < 26 ? 0 : NIMBREL_MODS_SHIFT);
  };
  std::string config = "keybind = clear\n";
  for (std::size_t row = 0; row < bindings.size(); ++row) {
    config += fmt::format("keybind = ctrl+alt+{}{}={}\n", row < 26 ? "" : "shift+", keyOf(row), bindings[row].action);
  }
  const testing::LoadedConfig loaded(config);
  for (std::size_t row = 0; row < bindings.size(); ++row) {
    const std::string_view action = bindings[row].action;
    const nimbrel_input_trigger_s trigger = nimbrel_config_trigger(loaded.handle(), action.data(), action.size());
    EXPECT_EQ(trigger.tag, NIMBREL_TRIGGER_UNICODE) << action;
    EXPECT_EQ(trigger.key, static_cast<std::uint32_t>(keyOf(row))) << action;
    EXPECT_EQ(trigger.mods, modsOf(row)) << action;
  }
}

}  // namespace
}  // namespace vorlix
