/*
 * Checks the colour lookup against the system's rgb.txt where it is installed, and against fixed
 * lists of further names and of texts that must not match. The fixed lists need no outside file,
 * so they still run where the first test is skipped.
 */
#include "terminal/color/X11Colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <string>

namespace nimbrel::terminal::color {
namespace {

// Takes its text by value and changes that copy. The cast to unsigned char is needed because
// toupper and tolower are undefined for negative values other than EOF.
std::string withCase(std::string text, int (*change)(int)) {
  std::ranges::transform(text, text.begin(), [change](char c) { return char(change((unsigned char)c)); });
  return text;
}

// The X.Org database as Debian ships it is the oracle for every name it holds.
TEST(X11ColorsTest, EveryNameOfRgbTxtInAnyCaseAndSpacing) {
  std::ifstream rgb_txt("/usr/share/X11/rgb.txt");
  if (!rgb_txt) GTEST_SKIP() << "no /usr/share/X11/rgb.txt (package x11-common)";
  // Three decimal numbers, then a name that may hold spaces. The lazy match leaves trailing blanks
  // to the final \s*, so they don't become part of the name.
  const std::regex row(R"(^\s*(\d+)\s+(\d+)\s+(\d+)\s+(\S.*?)\s*$)");
  std::size_t names = 0;
  for (std::string line; std::getline(rgb_txt, line);) {
    std::smatch match;
    // Comments start with "!"; other lines that don't fit the pattern are passed over silently,
    // which is why the names are counted.
    if (line.starts_with('!') || !std::regex_match(line, match, row)) continue;
    const RGB expected{std::uint8_t(std::stoi(match[1])), std::uint8_t(std::stoi(match[2])),
                       std::uint8_t(std::stoi(match[3]))};
    const std::string name = match[4];
    // Changes only the case and the outer spaces, the two things the lookup ignores.
    for (const std::string& variant : {name, withCase(name, ::toupper), withCase(name, ::tolower), " " + name,
                                       name + "  ", "  " + withCase(name, ::toupper) + " "}) {
      EXPECT_EQ(x11Color(variant), expected) << '"' << variant << '"';
    }
    ++names;
  }
  // Fails if the pattern stops matching some rows, which the loop alone would not notice; a
  // database with more or fewer names needs a new count.
  EXPECT_EQ(names, 753u);
}

TEST(X11ColorsTest, WebColourAdditions) {
  // Plain "gray" must give the X11 value, 190, and not the web's 128, which has the "web" names to
  // itself.
  const std::pair<std::string_view, RGB> cases[] = {
      {"web gray", {128, 128, 128}},
      {"WebGrey", {128, 128, 128}},
      {"x11 gray", {190, 190, 190}},
      {"X11Grey", {190, 190, 190}},
      {"gray", {190, 190, 190}},
      {"gray50", {127, 127, 127}},
      {"aqua", {0, 255, 255}},
      {"lime", {0, 255, 0}},
      {"rebecca purple", {102, 51, 153}},
      {"RebeccaPurple", {102, 51, 153}},
      {"web green", {0, 128, 0}},
      {"x11 maroon", {176, 48, 96}},
      {"WebMaroon", {128, 0, 0}},
      {"WEB PURPLE", {128, 0, 128}},
      {"fuchsia", {255, 0, 255}},
      {"crimson", {220, 20, 60}},
      {"indigo", {75, 0, 130}},
      {"olive", {128, 128, 0}},
      {"silver", {192, 192, 192}},
      {"teal", {0, 128, 128}},
      {"tan", {210, 180, 140}},
      {"LightGoldenrodYellow", {250, 250, 210}},
      {"light goldenrod yellow", {250, 250, 210}},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(x11Color(name), expected) << name;
}

TEST(X11ColorsTest, NotNames) {
  // Spaces inside a name count: "web gray" is a name, but with two spaces it is not, and "re d" is
  // not "red". Empty and all-space texts both have length 0 after trimming.
  for (const std::string_view text :
       {"", "   ", "re d", "red ish", "grey101", "web  gray", "aliceblue_", "x", "lightgoldenrodyellowish"}) {
    EXPECT_EQ(x11Color(text), std::nullopt) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace nimbrel::terminal::color
