/*
 * Runs tables of names and colour texts through the two fallback functions, each on a project with
 * just the tested field set, and traces the input so that a failure names its row.
 */
#include "terminal/sidebar/ProjectGlyphValues.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vorlix {
namespace {

TerminalProject named(std::string name) {
  TerminalProject project;
  project.name = std::move(name);
  return project;
}

TerminalProject coloured(std::optional<std::string> hex) {
  TerminalProject project;
  project.colorHex = std::move(hex);
  return project;
}

TEST(ProjectGlyphValues, TheInitialIsTheFirstWholeCharacterUpperCased) {
  struct Case {
    std::string name;
    std::string initial;
  };
  // Characters count whole: a letter with a combining accent or a joined emoji stays together, and
  // "ß" upper-cases to two letters.
  const Case cases[] = {
      {"  acme ", "A"},
      {"\u00e9mile", "\u00c9"},
      {"e\u0301mile", "E\u0301"},
      {"\U0001F469\u200D\U0001F4BBdev", "\U0001F469\u200D\U0001F4BB"},
      {"\u00dfx", "SS"},
      {"   ", "\u2022"},
      {"", "\u2022"},
      {"\n\t\u00a0\u3000zed", "Z"},
      {"1st", "1"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(glyphInitial(named(row.name)), row.initial);
  }
}

TEST(ProjectGlyphValues, OnlySixHexDigitsGiveAnOpaqueColour) {
  struct Case {
    std::optional<std::string> hex;
    std::optional<unsigned> rgb;
  };
  // The rows that start with a sign have six characters including it. "#1E90FF80" fails on its
  // length, while "##1E90F" has the right length after one "#" is removed but fails on the second,
  // which is no digit.
  const Case cases[] = {
      {"#1E90FF", 0x1E90FF},  {"1e90ff", 0x1E90FF}, {" #1E90FF\t", 0x1E90FF}, {"+1E90F", 0x01E90F},
      {"-00000", 0x000000},   {"-00001", {}},       {"#FFF", {}},            {"#1E90FF80", {}},
      {"#GG0000", {}},        {"\n#1E90FF", {}},    {"#1E90FF\n", {}},       {"##1E90F", {}},
      {"++1E90", {}},         {"+-1E90", {}},       {"", {}},                {std::nullopt, {}},
      {"0x1E90", {}},         {" 1E 90F", {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.hex.value_or("(none)"));
    const std::optional<Rgba> colour = glyphColor(coloured(row.hex));
    // Stops on a mismatch, so neither optional is read below unless both hold a value.
    ASSERT_EQ(colour.has_value(), row.rgb.has_value());
    if (!colour) continue;
    const unsigned rgb = *row.rgb;
    EXPECT_EQ(*colour, (Rgba{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1}));
  }
}

}  // namespace
}  // namespace vorlix
