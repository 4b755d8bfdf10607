#include "config/ClipboardCodepointMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/TestWriters.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

std::vector<std::string> lines(const ClipboardCodepointMap& map) {
  std::vector<std::string> result;
  for (const ClipboardCodepointMap::Entry& entry : map.list) result.push_back(input::testing::formatted(entry));
  return result;
}

TEST(ClipboardCodepointMap, ReplacesWithACodePointOrAText) {
  using Lines = std::vector<std::string>;
  const auto invalid = fail(Error::InvalidValue);
  const struct {
    std::optional<std::string_view> text;
    Result<void> result;
    Lines expected;
  } cases[] = {
      {"U+2500=U+002D", {}, {"U+2500=U+002D"}},
      {"U+2500-U+257F=U+2d", {}, {"U+2500-U+257F=U+002D"}},
      {"U+03A3=SUM", {}, {"U+03A3=SUM"}},
      {"U+2018,U+2019 = '", {}, {"U+2018='", "U+2019='"}},
      {"U+00A0=", {}, {"U+00A0="}},
      {"U+00D7=\u00d7\u00d7", {}, {"U+00D7=\u00d7\u00d7"}},
      {"U+0041=U", {}, {"U+0041=U"}},
      {"U+0041=U+", invalid, {}},
      {"U+0041=U+XYZ", invalid, {}},
      {"U+0041=U+200000", invalid, {}},
      {"U+0041=\xff", invalid, {}},
      {"U+0041=\xed\xa0\x80", invalid, {}},
      {"U+0041,x=-", invalid, {"U+0041=-"}},
      {"U+0041", invalid, {}},
      {std::nullopt, fail(Error::ValueRequired), {}},
  };
  for (const auto& c : cases) {
    Arena arena;
    ClipboardCodepointMap map;
    EXPECT_EQ(map.parse(arena, c.text), c.result) << c.text.value_or("(none)");
    EXPECT_EQ(lines(map), c.expected) << c.text.value_or("(none)");
  }
}

TEST(ClipboardCodepointMap, EntriesReadBackFromTheirText) {
  Arena arena;
  ClipboardCodepointMap map;
  for (const std::string_view text : {"U+2500-U+257F=U+2D", "U+3A3=SUM", "U+A0=", "U+1F600=U+1F642", "U+41=a=b"}) {
    ASSERT_TRUE(map.parse(arena, text)) << text;
  }
  ClipboardCodepointMap reread;
  for (const std::string& line : lines(map)) ASSERT_TRUE(reread.parse(arena, line)) << line;
  EXPECT_EQ(reread, map);
}

TEST(ClipboardCodepointMap, ACodePointDiffersFromItsText) {
  Arena arena;
  ClipboardCodepointMap code, text;
  ASSERT_TRUE(code.parse(arena, "U+41=U+2D"));
  ASSERT_TRUE(text.parse(arena, "U+41=-"));
  EXPECT_NE(code, text);
}

TEST(ClipboardCodepointMap, OutOfMemoryIsReturned) {
  testing::FailingAllocator upstream(1);
  Arena arena(upstream);
  ClipboardCodepointMap map;
  EXPECT_EQ(map.parse(arena, "U+41=SUM"), fail(Error::OutOfMemory));
  EXPECT_TRUE(map.list.empty());
}

}  // namespace
}  // namespace nimbrel::config
