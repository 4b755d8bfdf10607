/*
 * Compares the drawn title with the spoken one, and checks where counts begin to show.
 */
#include "terminal/sidebar/SidebarSectionText.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(SidebarSectionText, DrawsTheTitleInCapitalsButAnnouncesItUnchanged) {
  EXPECT_EQ(sectionHeaderTitle("Mixed Case"), "MIXED CASE");
  // "ß" grows to "SS" and "ü" changes too, which a letter-by-letter ASCII conversion would miss.
  EXPECT_EQ(sectionHeaderTitle("straße ünd"), "STRASSE ÜND");
  EXPECT_EQ(sectionHeaderAccessibilityLabel("Mixed Case", true), "Mixed Case section, expanded");
  EXPECT_EQ(sectionHeaderAccessibilityLabel("Mixed Case", false), "Mixed Case section, collapsed");
}

// The last count exceeds 32 bits, so narrowing it would fail here.
TEST(SidebarSectionText, ShowsACountFromOne) {
  const struct {
    std::optional<std::int64_t> count;
    std::optional<std::string> text;
  } cases[] = {
      {std::nullopt, std::nullopt}, {0, std::nullopt}, {-1, std::nullopt}, {1, "1"}, {1234567890123, "1234567890123"},
  };
  for (const auto& test : cases) EXPECT_EQ(sectionCountText(test.count), test.text);
}

}  // namespace
}  // namespace vorlix
