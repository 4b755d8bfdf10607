#pragma once

// For tests: a theme browser over small theme files of its own, with its
// keys handled and its frames drawn on a composed screen, no terminal
// needed.

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Arena.h"
#include "cli/ThemeBrowser.h"
#include "platform/TestEnvironment.h"
#include "support/FileContents.h"
#include "support/TemporaryDirectory.h"
#include "tui/UiTesting.h"

namespace nimbrel::cli::listThemes::testing {

// "Theme 100", "Theme 101", ...
inline std::vector<std::string> numbered(std::size_t count) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) names.push_back("Theme " + std::to_string(100 + i));
  return names;
}

struct Browser {
  explicit Browser(const std::vector<std::string>& themes, std::uint16_t cols = 80, std::uint16_t rows = 24)
      : screen(cols, rows) {
    environment.variables = {
        {"HOME", folder / "home"}, {"XDG_CONFIG_HOME", folder / "config"}, {"XDG_DATA_HOME", folder / "data"}};
    for (const std::string& name : themes) {
      const std::string& path = paths.emplace_back(folder / name);
      nimbrel::testing::writeFile(path, "background = #102030\n");
      entries.push_back({path, names.emplace_back(name)});
    }
    state = std::make_unique<ThemePreview>(heapAllocator(), entries, environment);
    EXPECT_TRUE(filterThemes(*state));
  }

  void press(const tui::Key& key) { ASSERT_TRUE(handleEvent(*state, tui::KeyPress{key}, screen.ui, screen.out)); }
  void press(std::initializer_list<tui::Key> keys) {
    for (const tui::Key& key : keys) press(key);
  }

  // A new frame's arena each time, kept until the next frame, as a render would.
  void draw() {
    arena.emplace();
    ASSERT_TRUE(drawFrame(*state, screen.ui.screen, *arena));
  }

  const tui::Cell& at(std::uint16_t col, std::uint16_t row) { return screen.at(col, row); }

  // The graphemes of `count` cells of `row` from column `from`.
  std::string text(std::uint16_t row, std::uint16_t from, std::uint16_t count) {
    std::string bytes;
    for (std::uint16_t col = from; col < from + count; ++col) bytes += at(col, row).char_.grapheme;
    return bytes;
  }

  std::vector<std::string> shown() const {
    std::vector<std::string> shown;
    for (const std::size_t index : state->filtered) shown.emplace_back(entries[index].theme);
    return shown;
  }

  nimbrel::testing::TemporaryDirectory folder;
  platform::testing::TestEnvironment environment;
  std::deque<std::string> paths;
  std::deque<std::string> names;
  std::vector<ThemeEntry> entries;
  std::unique_ptr<ThemePreview> state;
  tui::testing::TestUi screen;
  std::optional<config::Arena> arena;
};

}  // namespace nimbrel::cli::listThemes::testing
