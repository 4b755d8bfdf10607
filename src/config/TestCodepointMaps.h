#pragma once

// Table checks shared by the two code point map types, whose entries are
// compared through their text.

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Arena.h"
#include "base/TestWriters.h"

namespace nimbrel::testing {

struct MapCase {
  std::optional<std::string_view> text;
  Result<void> result;
  // The entries of a fresh map afterwards, as text.
  std::vector<std::string> entries;
};

template <class Map>
void expectMapCases(std::span<const MapCase> cases) {
  for (const MapCase& c : cases) {
    config::Arena arena;
    Map map;
    EXPECT_EQ(map.parse(arena, c.text), c.result) << c.text.value_or("(none)");
    EXPECT_EQ(input::testing::formattedEach(map.list), c.entries) << c.text.value_or("(none)");
  }
}

// Parsing the text of each entry of the values of `texts` gives the same map.
template <class Map>
void expectEntriesReadBack(std::initializer_list<std::string_view> texts) {
  config::Arena arena;
  Map map;
  for (const std::string_view text : texts) ASSERT_TRUE(map.parse(arena, text)) << text;
  Map reread;
  for (const std::string& entry : input::testing::formattedEach(map.list)) {
    ASSERT_TRUE(reread.parse(arena, entry)) << entry;
  }
  EXPECT_EQ(reread, map);
}

}  // namespace nimbrel::testing
