/*
 * Checks single colours, terminal colours and palette entries against fixed tables of inputs.
 * Names are tested three ways: a few by hand, then the whole built-in table, then the X.Org list
 * if the machine has one. The palette tests cover one entry at a time and that a failed entry
 * leaves the palette as it was.
 */
#include "config/Color.h"

#include <array>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "config/Palette.h"

namespace nimbrel::config {
namespace {

using terminal::color::RGB;

// Takes plain ints so that literals and numbers read from a stream both fit. The casts are needed
// because braces refuse a narrowing conversion; a value above 255 would wrap, not fail.
constexpr Color rgb(int r, int g, int b) { return Color{{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)}}; }

// The program's whole table of X11 names, read the way its owner reads it.
struct NamedColor {
  std::string_view name;
  RGB rgb;
};
#include "terminal/color/X11Colors.inc"

TEST(Color, ReadsNamesAndHexDigits) {
  const struct {
    std::optional<std::string_view> text;
    Result<Color> expected;
  } cases[] = {
      {"LIGHT STEEL BLUE", rgb(176, 196, 222)},
      {" \tlightsteelblue\t ", rgb(176, 196, 222)},
      {"tan", rgb(210, 180, 140)},
      {"#fff", rgb(255, 255, 255)},
      {"#abc", rgb(0xaa, 0xbb, 0xcc)},
      {"abc", rgb(0xaa, 0xbb, 0xcc)},
      {"#A0b1C2", rgb(0xa0, 0xb1, 0xc2)},
      {"  #010203 ", rgb(1, 2, 3)},
      {"#ggg", fail(Error::InvalidCharacter)},
      {"#ffff", fail(Error::InvalidValue)},
      {"##fff", fail(Error::InvalidValue)},
      {"", fail(Error::InvalidValue)},
      {"#", fail(Error::InvalidValue)},
      {"not a colour", fail(Error::InvalidValue)},
      {std::nullopt, fail(Error::ValueRequired)},
  };
  // An absent text has nothing to print, so the message shows "(none)" in its place.
  for (const auto& c : cases) EXPECT_EQ(Color::parse(c.text), c.expected) << c.text.value_or("(none)");
}

TEST(Color, EveryX11NameReads) {
  // A lower bound on the table keeps the loop below from passing on an empty or shortened one.
  EXPECT_GE(named_colors.size(), 782u);
  for (const NamedColor& named : named_colors) {
    // Each name goes through the same entry point as user text, so a name that was taken as hex
    // digits instead would show up as a different colour.
    EXPECT_EQ(Color::parse(named.name), Color{named.rgb}) << named.name;
  }
}

// The X.Org database itself, where the machine has it.
TEST(Color, AgreesWithRgbTxt) {
  std::ifstream file("/usr/share/X11/rgb.txt");
  if (!file) GTEST_SKIP() << "no /usr/share/X11/rgb.txt";
  std::string line;
  int names = 0;
  while (std::getline(file, line)) {
    // Lines that start with "!" are comments in this file format.
    if (line.empty() || line[0] == '!') continue;
    std::istringstream fields(line);
    int r = 0, g = 0, b = 0;
    fields >> r >> g >> b;
    std::string name;
    // A name may contain spaces, so it is read as the rest of the line; std::ws first drops the
    // blanks between the last number and the name.
    std::getline(fields >> std::ws, name);
    EXPECT_EQ(Color::parse(name), rgb(r, g, b)) << name;
    ++names;
  }
  // Guards against a file that opens but yields few or no entries, for which the loop would check
  // next to nothing.
  EXPECT_GT(names, 700);
}

TEST(TerminalColor, CellColorsAreExactWords) {
  EXPECT_EQ(TerminalColor::parse("cell-foreground"), TerminalColor{TerminalColor::CellForeground{}});
  EXPECT_EQ(TerminalColor::parse("cell-background"), TerminalColor{TerminalColor::CellBackground{}});
  EXPECT_EQ(TerminalColor::parse("red"), TerminalColor{rgb(255, 0, 0)});
  // Unlike colour names, the two words depend on case and on blanks around them. The text then
  // goes on as a colour, is no known name, and its 15 characters are no valid length for hex
  // digits.
  EXPECT_EQ(TerminalColor::parse("Cell-Foreground"), fail(Error::InvalidValue));
  EXPECT_EQ(TerminalColor::parse(" cell-foreground"), fail(Error::InvalidValue));
  // Three characters after the "#" pass the length test, so the error of the digit loop comes
  // through unchanged.
  EXPECT_EQ(TerminalColor::parse("#ggg"), fail(Error::InvalidCharacter));
}

TEST(Palette, SetsOneEntry) {
  Palette palette;
  // The index may be hexadecimal, 0x0f being 15, and the next line shows that blanks around the
  // index and the colour are dropped.
  ASSERT_TRUE(palette.parseEntry("0x0f=#000001"));
  ASSERT_TRUE(palette.parseEntry(" 3 = red "));
  EXPECT_EQ(palette.colors[15], rgb(0, 0, 1));
  EXPECT_EQ(palette.colors[3], rgb(255, 0, 0));
  // Exactly the two entries given are marked as set. The count would expose a stray mark that the
  // test of the two bits alone would miss.
  EXPECT_EQ(palette.set.count(), 2u);
  EXPECT_TRUE(palette.set[15] && palette.set[3]);
}

TEST(Palette, FailuresChangeNothing) {
  const struct {
    std::optional<std::string_view> text;
    // A bad index and a bad colour can give the same error: "x=red" fails in the index and
    // "1=#ggg" in the colour. "1=" gives what Color::parse gives for an empty text.
    Error expected;
  } cases[] = {
      {"1", Error::InvalidValue},
      {"256=red", Error::Overflow},
      {"-1=red", Error::Overflow},
      {"x=red", Error::InvalidCharacter},
      {"=red", Error::InvalidCharacter},
      {"1=#ggg", Error::InvalidCharacter},
      {"1=", Error::InvalidValue},
      {std::nullopt, Error::ValueRequired},
  };
  for (const auto& c : cases) {
    // A new palette for each case lets the comparison with a default one show that this very call
    // changed nothing.
    Palette palette;
    EXPECT_EQ(palette.parseEntry(c.text), fail(c.expected)) << c.text.value_or("(none)");
    EXPECT_EQ(palette, Palette{});
  }
}

}  // namespace
}  // namespace nimbrel::config
