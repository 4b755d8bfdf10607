#include "config/FlagSets.h"

#include <gtest/gtest.h>

namespace nimbrel::config {
namespace {

template <class Set>
Result<std::uint8_t> bits(std::optional<std::string_view> text) {
  return TRY(Set::parse(text)).bits;
}

constexpr std::uint8_t bold = FontSyntheticStyle::flag("bold");
constexpr std::uint8_t italic = FontSyntheticStyle::flag("italic");
constexpr std::uint8_t bold_italic = FontSyntheticStyle::flag("bold-italic");

TEST(FlagSet, DefaultsAndBitsFollowTheNames) {
  EXPECT_EQ(FontSyntheticStyle{}.bits, 0b111);
  EXPECT_EQ(FontShapingBreak{}.bits, 0b1);
  EXPECT_EQ(FreetypeLoadFlags{}.bits, 0b11001);
  EXPECT_EQ(ScrollToBottom{}.bits, 0b01);
  EXPECT_EQ(SplitPreserveZoom{}.bits, 0b0);
  EXPECT_EQ(NotifyOnCommandFinishAction{}.bits, 0b01);
  EXPECT_TRUE(ScrollToBottom{}.has(ScrollToBottom::flag("keystroke")));
  EXPECT_FALSE(ScrollToBottom{}.has(ScrollToBottom::flag("output")));
}

TEST(FlagSet, ReadsNamesOverTheDefaults) {
  const auto invalid = fail(Error::InvalidValue);
  const struct {
    std::optional<std::string_view> text;
    Result<std::uint8_t> expected;
  } cases[] = {
      {"no-bold,no-italic", bold_italic},
      {"no-bold", italic | bold_italic},
      {"false", 0},
      {"0", 0},
      {"true", bold | italic | bold_italic},
      {"T", bold | italic | bold_italic},
      {"bold,no-bold", italic | bold_italic},
      {"no-bold,bold", bold | italic | bold_italic},
      {" no-italic\t", bold | bold_italic},
      {"bold,", invalid},
      {",bold", invalid},
      {"bold,,italic", invalid},
      {"", invalid},
      {"no-", invalid},
      {"Bold", invalid},
      {"no-no-bold", invalid},
      {"TRUE", invalid},
      {std::nullopt, fail(Error::ValueRequired)},
  };
  for (const auto& c : cases) EXPECT_EQ(bits<FontSyntheticStyle>(c.text), c.expected) << c.text.value_or("(none)");
}

TEST(FlagSet, OtherSets) {
  EXPECT_EQ(bits<FreetypeLoadFlags>("no-hinting"),
            FreetypeLoadFlags::flag("autohint") | FreetypeLoadFlags::flag("light"));
  EXPECT_EQ(bits<FreetypeLoadFlags>("monochrome"), 0b11101);
  EXPECT_EQ(bits<FreetypeLoadFlags>("true"), 0b11111);
  EXPECT_EQ(bits<ScrollToBottom>("output, no-keystroke"), ScrollToBottom::flag("output"));
  EXPECT_EQ(bits<ScrollToBottom>("output"), 0b11);
  EXPECT_EQ(bits<SplitPreserveZoom>("navigation"), 0b1);
  EXPECT_EQ(bits<NotifyOnCommandFinishAction>("notify,no-bell"), NotifyOnCommandFinishAction::flag("notify"));
  EXPECT_EQ(bits<FontShapingBreak>("no-cursor"), 0);
}

}  // namespace
}  // namespace nimbrel::config
