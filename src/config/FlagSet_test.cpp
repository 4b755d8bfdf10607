/*
 * Checks how the configuration's flag sets take their defaults, read text and write it back. The
 * helper below turns a text into the resulting bits, so a table can hold plain numbers next to
 * errors. Reading starts from the set's defaults and changes the flags the text names, while the
 * written text states on or off for each flag. The last test joins both directions: it writes
 * every bit pattern of a set and reads the text again.
 */
#include "config/FlagSets.h"

#include <gtest/gtest.h>

#include "base/TestWriters.h"

namespace nimbrel::config {
namespace {

// A parse error passes through TRY unchanged, so one comparison covers both outcomes.
template <class Set>
Result<std::uint8_t> bits(std::optional<std::string_view> text) {
  return TRY(Set::parse(text)).bits;
}

// Bit i belongs to names[i], so these three are 1, 2 and 4.
constexpr std::uint8_t bold = FontSyntheticStyle::flag("bold");
constexpr std::uint8_t italic = FontSyntheticStyle::flag("italic");
constexpr std::uint8_t bold_italic = FontSyntheticStyle::flag("bold-italic");

TEST(FlagSet, DefaultsAndBitsFollowTheNames) {
  EXPECT_EQ(FontSyntheticStyle{}.bits, 0b111);
  EXPECT_EQ(FontShapingBreak{}.bits, 0b1);
  // hinting, autohint and light stand at positions 0, 3 and 4 of the names: 1 + 8 + 16 = 25.
  EXPECT_EQ(FreetypeLoadFlags{}.bits, 0b11001);
  EXPECT_EQ(ScrollToBottom{}.bits, 0b01);
  EXPECT_EQ(SplitPreserveZoom{}.bits, 0b0);
  EXPECT_EQ(NotifyOnCommandFinishAction{}.bits, 0b01);
  EXPECT_TRUE(ScrollToBottom{}.has(ScrollToBottom::flag("keystroke")));
  EXPECT_FALSE(ScrollToBottom{}.has(ScrollToBottom::flag("output")));
}

TEST(FlagSet, ReadsNamesOverTheDefaults) {
  const auto invalid = fail(Error::InvalidValue);
  // The changes apply left to right to the default 0b111: "no-bold" leaves 0b110, and in
  // "bold,no-bold" the last mention wins. Case counts, so "T" sets the whole set but "TRUE" and
  // "Bold" fail. The "no-" prefix comes off once, which leaves "no-no-bold" asking for an unknown
  // flag.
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
  // The blank after the comma is dropped. The default keystroke has to be turned off by name,
  // since "output" alone gives 0b11.
  EXPECT_EQ(bits<ScrollToBottom>("output, no-keystroke"), ScrollToBottom::flag("output"));
  EXPECT_EQ(bits<ScrollToBottom>("output"), 0b11);
  EXPECT_EQ(bits<SplitPreserveZoom>("navigation"), 0b1);
  EXPECT_EQ(bits<NotifyOnCommandFinishAction>("notify,no-bell"), NotifyOnCommandFinishAction::flag("notify"));
  EXPECT_EQ(bits<FontShapingBreak>("no-cursor"), 0);
  EXPECT_EQ(bits<BellFeatures>("border"), BellFeatures::flag("attention") | BellFeatures::flag("title") |
                                              BellFeatures::flag("border"));
  EXPECT_EQ(bits<BellFeatures>("no-title"), BellFeatures::flag("attention"));
  EXPECT_EQ(bits<ShellIntegrationFeatures>("no-cursor,sudo"), ShellIntegrationFeatures::flag("sudo") |
                                                                   ShellIntegrationFeatures::flag("title") |
                                                                   ShellIntegrationFeatures::flag("path"));
  EXPECT_EQ(bits<AppNotifications>("no-config-reload"), AppNotifications::flag("clipboard-copy"));
  EXPECT_EQ(bits<AppNotifications>("false"), 0);
}

TEST(FlagSet, WritesEveryFlagInOrder) {
  using input::testing::formatted;
  // An off flag is written with "no-" because reading starts from the defaults: with italic merely
  // left out, it would come back on.
  EXPECT_EQ(formatted(FontSyntheticStyle{0b101}), "bold,no-italic,bold-italic");
  EXPECT_EQ(formatted(FreetypeLoadFlags{FreetypeLoadFlags::flag("hinting")}),
            "hinting,no-force-autohint,no-monochrome,no-autohint,no-light");
  EXPECT_EQ(formatted(ShellIntegrationFeatures{}), "cursor,no-sudo,title,no-ssh-env,no-ssh-terminfo,path");
  EXPECT_EQ(formatted(BellFeatures{}), "no-system,no-audio,attention,title,no-border");
  EXPECT_EQ(formatted(AppNotifications{0}), "no-clipboard-copy,no-config-reload");
}

// Whatever the defaults, the written text sets every flag as it was.
template <class Set>
void expectEveryValueReadsBack() {
  // The shift binds before the comparison, so three names give the values 0 to 7. The counter is
  // wider than the stored byte and so could pass 255, which a byte counter could not.
  for (unsigned bits = 0; bits < 1u << Set::names.size(); ++bits) {
    const Set set{std::uint8_t(bits)};
    EXPECT_EQ(Set::parse(input::testing::formatted(set)), set) << input::testing::formatted(set);
  }
}

TEST(FlagSet, EveryValueReadsBackFromItsText) {
  expectEveryValueReadsBack<FontSyntheticStyle>();
  expectEveryValueReadsBack<FontShapingBreak>();
  expectEveryValueReadsBack<FreetypeLoadFlags>();
  expectEveryValueReadsBack<ScrollToBottom>();
  expectEveryValueReadsBack<SplitPreserveZoom>();
  expectEveryValueReadsBack<NotifyOnCommandFinishAction>();
  expectEveryValueReadsBack<ShellIntegrationFeatures>();
  expectEveryValueReadsBack<BellFeatures>();
  expectEveryValueReadsBack<AppNotifications>();
}

}  // namespace
}  // namespace nimbrel::config
