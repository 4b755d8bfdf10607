/*
 * Checks that a name finds its key only when every byte matches, so a change of case, added
 * whitespace, or a missing or extra character finds none.
 */
#include "config/KeyTable.h"

#include <gtest/gtest.h>

namespace nimbrel::config {
namespace {

TEST(KeyFromName, MatchesWholeNamesByteForByte) {
  struct Case {
    std::string_view name;
    std::optional<std::size_t> tag;
  };
  const Case cases[] = {
      {"language", 0},
      {"font-size", std::size_t(Key::font_size)},
      {"keybind", 96},
      {"macos-icon-nimbo-color", 178},
      {"auto-update-channel", 202},
      {"class", std::size_t(Key::class_)},
      {"", std::nullopt},
      {"Keybind", std::nullopt},
      {"font_size", std::nullopt},
      {" font-size", std::nullopt},
      {"font-size\t", std::nullopt},
      {"--font-size", std::nullopt},
      {"font-siz", std::nullopt},
      {"font-sizes", std::nullopt},
      {"class_", std::nullopt},
      {std::string_view("font-size\0", 10), std::nullopt},
  };
  // The last case spells out its length, 10, because a view of the bare literal would end at the
  // NUL and be the valid nine-character name.
  for (const auto& [name, tag] : cases) {
    EXPECT_EQ(keyFromName(name).transform([](Key key) { return std::size_t(key); }), tag) << name;
  }
}

}  // namespace
}  // namespace nimbrel::config
