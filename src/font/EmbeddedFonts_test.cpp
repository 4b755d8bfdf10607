/*
 * Compares the embedded fonts with the installed files they were copied from, then opens them as
 * faces from memory. One table pairs each font with its path and full name and serves both tests.
 * The last test looks up single icons. The font packages must be installed where the tests run.
 */
#include "font/EmbeddedFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "font/Face.h"
#include "support/FontFixtures.h"

namespace nimbrel::font {
namespace {

struct Case {
  EmbeddedFont font;
  std::string_view file;
  std::string_view full_name;
};

constexpr std::array<Case, 5> cases = {{
    {EmbeddedFont::jetbrains_mono_regular, "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf",
     "JetBrains Mono Regular"},
    {EmbeddedFont::jetbrains_mono_bold, "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Bold.ttf",
     "JetBrains Mono Bold"},
    {EmbeddedFont::jetbrains_mono_italic, "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Italic.ttf",
     "JetBrains Mono Italic"},
    {EmbeddedFont::jetbrains_mono_bold_italic,
     "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-BoldItalic.ttf", "JetBrains Mono Bold Italic"},
    {EmbeddedFont::font_awesome, "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf",
     "FontAwesome"},
}};

// A file that cannot be opened gives an empty vector rather than an error, so callers have to
// check. The stream buffer is read directly, which keeps bytes that look like white space.
std::vector<std::byte> fileBytes(std::string_view path) {
  std::ifstream in{std::string(path), std::ios::binary};
  std::vector<std::byte> bytes;
  std::transform(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), std::back_inserter(bytes),
                 [](char c) { return std::byte(c); });
  return bytes;
}

// The bytes compiled in are the package's file, whole.
TEST(EmbeddedFonts, AreThePackagesFiles) {
  for (const Case& c : cases) {
    const std::span<const std::byte> embedded = embeddedFont(c.font);
    const std::vector<std::byte> installed = fileBytes(c.file);
    // Tells a package that is not installed apart from one whose bytes differ.
    ASSERT_FALSE(installed.empty()) << c.file;
    EXPECT_TRUE(std::ranges::equal(embedded, installed)) << c.file;
  }
}

TEST(EmbeddedFonts, OpenAsFaces) {
  // Declared before the faces, so it is destroyed after them.
  const auto system = testing::makeFontSystem();
  for (const Case& c : cases) {
    // 12 points at 72 dpi is 12 * 72 / 72 = 12 pixels per em.
    auto face = Face::initFromMemory(*system, embeddedFont(c.font), {.points = 12, .xdpi = 72, .ydpi = 72});
    ASSERT_TRUE(face) << c.file;
    std::array<char, 256> buffer;
    // A name that cannot be read turns into "?", which matches no case.
    EXPECT_EQ(face->font.fullName(buffer).value_or("?"), c.full_name);
  }
}

TEST(EmbeddedFonts, FontAwesomeHoldsItsIconsWhereTheNerdFontsDo) {
  const auto system = testing::makeFontSystem();
  auto face = Face::initFromMemory(*system, embeddedFont(EmbeddedFont::font_awesome), {.points = 12, .xdpi = 72, .ydpi = 72});
  ASSERT_TRUE(face);
  EXPECT_TRUE(face->glyphIndex(0xF000));  // glass
  EXPECT_TRUE(face->glyphIndex(0xF2E0));  // the last icon of 4.7
  // The lookup must come back empty here; a glyph 0 would count as found.
  EXPECT_FALSE(face->glyphIndex(0xF2DF));  // a gap of the icon range
}

}  // namespace
}  // namespace nimbrel::font
