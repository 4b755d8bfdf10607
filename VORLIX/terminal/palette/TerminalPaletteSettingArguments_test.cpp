/*
 * Checks how typed palette arguments become setting changes, and what text the font size field
 * opens with. The font size tests walk tables of input and expected result; the title and theme
 * test compares single calls, as the two differ in how they treat line breaks.
 */
#include "terminal/palette/TerminalPaletteSettingArguments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorlix {
namespace {

namespace Arguments = TerminalPaletteSettingArguments;
using Arguments::ClearSetting;
using Arguments::FontSizeChange;
using Arguments::IgnoreArgument;

TEST(TerminalPaletteSettingArguments, ReadsAFontSizeOnlyWhenItIsAPositiveFiniteNumber) {
  // The refusals come from different steps: "16pt" and "0x10" leave characters unread after the
  // number, "++16" keeps its plus signs, "1e400" is out of range for a double, and "inf" is read
  // but is not finite.
  const struct {
    std::string_view typed;
    FontSizeChange change;
  } cases[] = {
      {" 16.5 ", 16.5},
      {"\t14\t", 14.0},
      {"+12", 12.0},
      {"1e1", 10.0},
      {".5", 0.5},
      {"", ClearSetting{}},
      {"   ", ClearSetting{}},
      {"0", IgnoreArgument{}},
      {"-0", IgnoreArgument{}},
      {"-3", IgnoreArgument{}},
      {"abc", IgnoreArgument{}},
      {"16pt", IgnoreArgument{}},
      {"16 pt", IgnoreArgument{}},
      {"16,5", IgnoreArgument{}},
      {"\n16", IgnoreArgument{}},
      {"16\n", IgnoreArgument{}},
      {"++16", IgnoreArgument{}},
      {"+-16", IgnoreArgument{}},
      {"0x10", IgnoreArgument{}},
      {"inf", IgnoreArgument{}},
      {"infinity", IgnoreArgument{}},
      {"nan", IgnoreArgument{}},
      {"1e400", IgnoreArgument{}},
  };
  for (const auto& c : cases) {
    // Variants are equal only when they hold the same alternative, so a cleared setting never
    // passes for an ignored one.
    EXPECT_EQ(Arguments::fontSizeChange(c.typed), c.change) << '"' << c.typed << '"';
  }
}

TEST(TerminalPaletteSettingArguments, OpensTheFontSizeFieldWithTheStoredSizeTruncated) {
  // 0x1p70 is 2 to the 70th, too large for a 64-bit integer, so the size must be formatted as a
  // double. -0.5 truncates to -0 and must show no minus sign.
  const struct {
    std::optional<double> stored;
    std::optional<std::string> shown;
  } cases[] = {
      {std::nullopt, std::nullopt},
      {16.5, "16"},
      {16.99, "16"},
      {12.0, "12"},
      {1e12, "1000000000000"},
      {0x1p70, "1180591620717411303424"},
      {-0.5, "0"},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {std::nan(""), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Arguments::fontSizeDefault(c.stored), c.shown);
}

TEST(TerminalPaletteSettingArguments, TrimsTitlesAndThemesAndClearsThemWhenBlank) {
  EXPECT_EQ(Arguments::tabTitleOverride("  build box \n"), "build box");
  EXPECT_EQ(Arguments::tabTitleOverride("    "), std::nullopt);
  EXPECT_EQ(Arguments::tabTitleOverride("\n\t"), std::nullopt);
  EXPECT_EQ(Arguments::themeOverride(" Dracula\t"), "Dracula");
  EXPECT_EQ(Arguments::themeOverride(""), std::nullopt);
  EXPECT_EQ(Arguments::themeOverride("  "), std::nullopt);
}

}  // namespace
}  // namespace vorlix
