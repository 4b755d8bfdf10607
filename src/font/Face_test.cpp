/*
 * Tests a Face from its creation, out of a Font or raw bytes, through colour glyph lookup,
 * resizing, variations and naming to use from several threads. FaceTest supplies the font system
 * and helpers that open a font at the pixel size and build the face at the same DesiredSize.
 * Errors come from unusable font data, or from failNextFaceCreation, called before the operation
 * that is to fail. The last test compares the glyph lookup with a table from fontTools, code point
 * by code point.
 */
#include "font/Face.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/FontFixtures.h"

namespace nimbrel::font {
namespace {

using platform::fonts::Font;
using testing::fixtureFont;

constexpr std::uint32_t wght = 0x77676874;
constexpr std::uint16_t glyph_a = 2;
constexpr std::uint16_t colr_glyph = 75;  // drawn from the layers 73 and 74

constexpr DesiredSize ten_pixels{.points = 10, .xdpi = 72, .ydpi = 72};

// GoogleTest builds a fresh object for each test, so a failure armed on system_ cannot reach the
// next test.
class FaceTest : public ::testing::Test {
 protected:
  Result<Face> load(std::string_view path, DesiredSize size = ten_pixels) {
    auto font = Font::open(*system_, path, 0, size.pixels());
    if (!font) return fail(font.error());
    return Face::initFromFont(std::move(*font), size);
  }

  // For fonts that are meant to load. ASSERT_TRUE would not compile here, as it returns nothing
  // from a function that has to return a Face.
  Face fixture(std::string_view name, DesiredSize size = ten_pixels) {
    auto face = load(fixtureFont(name), size);
    EXPECT_TRUE(face) << name;
    return std::move(*face);
  }

  std::unique_ptr<platform::fonts::FontSystem> system_ = testing::makeFontSystem();
};

TEST(DesiredSize, PixelsFollowTheVerticalResolution) {
  EXPECT_EQ((DesiredSize{.points = 12, .xdpi = 72, .ydpi = 72}).pixels(), 12);
  EXPECT_EQ((DesiredSize{.points = 12, .xdpi = 72, .ydpi = 144}).pixels(), 24);
  EXPECT_EQ((DesiredSize{.points = 13, .xdpi = 300, .ydpi = 144}).pixels(), 26);
}

TEST_F(FaceTest, TheFontIsMadeAtThePixelSize) {
  for (const std::uint16_t dpi : {72, 144}) {
    const Face face = fixture("plain", {.points = 12, .xdpi = dpi, .ydpi = dpi});
    EXPECT_EQ(face.font.size(), 12.0 * dpi / 72);
    EXPECT_EQ(face.getMetrics().px_per_em, 12.0 * dpi / 72);
    EXPECT_EQ(face.size.ydpi, dpi);
    EXPECT_EQ(face.synthetic_bold, std::nullopt);
  }
}

struct ColourCase {
  const char* fixture;
  std::vector<std::uint16_t> colour;
  std::vector<std::uint16_t> text;
};

TEST_F(FaceTest, ColourGlyphs) {
  // The glyphs tried for 'svg' sit on and next to the edges of its records: 20 is in and 21 is
  // out. In 'colr' the composed glyph counts as colour, its layers do not. The two fonts with
  // unusable SVG indexes still expect glyph 75, so losing SVG must not lose the other colour
  // source.
  const ColourCase cases[] = {
      // Records 10-20, 30-40 and 50-60.
      {"svg", {10, 15, 20, 30, 35, 40, 50, 60}, {9, 21, 25, 29, 41, 49, 61, glyph_a}},
      {"sbix", {0, glyph_a, 3, 40, 75}, {}},
      {"colr", {colr_glyph}, {73, 74, glyph_a}},
      // Indexes without records or running past the table are no SVG glyphs.
      {"svg-zero-records", {colr_glyph}, {10, 15, 20, 30}},
      {"svg-overrun", {colr_glyph}, {10, 15, 20, 30, 40}},
      // An SVG table without the colour trait is not read.
      {"svg-without-colour-trait", {}, {10, 15, glyph_a}},
      {"plain", {}, {0, glyph_a, 10}},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    const Face face = fixture(c.fixture);
    for (const std::uint16_t glyph : c.colour) EXPECT_TRUE(face.isColorGlyph(glyph)) << glyph;
    for (const std::uint16_t glyph : c.text) EXPECT_FALSE(face.isColorGlyph(glyph)) << glyph;
  }
}

TEST_F(FaceTest, ColourStateFollowsTheTables) {
  const Face svg = fixture("svg");
  ASSERT_TRUE(svg.color && svg.color->svg);
  // The bounds span all the records, 10 to 60, gaps included; glyph 25 lies inside them and is
  // still no colour glyph.
  EXPECT_EQ(svg.color->svg->count, 3u);
  EXPECT_EQ(svg.color->svg->first_glyph, 10u);
  EXPECT_EQ(svg.color->svg->last_glyph, 60u);
  EXPECT_FALSE(svg.color->sbix);

  const Face sbix = fixture("sbix");
  ASSERT_TRUE(sbix.color);
  EXPECT_TRUE(sbix.color->sbix);
  EXPECT_FALSE(sbix.color->svg);

  // An index with no records leaves the face its colour state, but neither the index nor its table
  // is kept in it.
  const Face zero = fixture("svg-zero-records");
  ASSERT_TRUE(zero.color);
  EXPECT_FALSE(zero.color->svg);
  EXPECT_FALSE(zero.color->svg_table);

  EXPECT_FALSE(fixture("svg-without-colour-trait").color);
  EXPECT_FALSE(fixture("plain").color);
}

TEST_F(FaceTest, ABrokenSvgHeaderRefusesTheFontAndLeavesItToTheCaller) {
  for (const char* name : {"svg-one-byte", "svg-version-1"}) {
    SCOPED_TRACE(name);
    auto font = Font::open(*system_, fixtureFont(name), 0, 10);
    ASSERT_TRUE(font);
    // std::move only offers the font. On an error initFromFont must not have taken it, which the
    // lookup that follows proves.
    EXPECT_EQ(Face::initFromFont(std::move(*font), ten_pixels).error(), Error::InvalidSVGTable);
    EXPECT_EQ(font->glyphForCodepoint(U'A'), glyph_a);
  }
}

TEST_F(FaceTest, EmojiAreColourInTheEmojiFontAndTextInDejaVu) {
  auto emoji = load(testing::noto_color_emoji);
  ASSERT_TRUE(emoji);
  const auto grin = emoji->glyphIndex(0x1F600);
  ASSERT_TRUE(grin);
  EXPECT_TRUE(emoji->isColorGlyph(*grin));

  auto dejavu = load(testing::dejavu_sans);
  ASSERT_TRUE(dejavu);
  const auto text_grin = dejavu->glyphIndex(0x1F600);
  ASSERT_TRUE(text_grin);
  EXPECT_FALSE(dejavu->isColorGlyph(*text_grin));
}

std::vector<std::byte> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::byte> bytes(chars.size());
  std::memcpy(bytes.data(), chars.data(), chars.size());
  return bytes;
}

TEST_F(FaceTest, FromMemory) {
  const std::vector<std::byte> bytes = readFile(fixtureFont("svg"));
  auto face = Face::initFromMemory(*system_, bytes, {.points = 12, .xdpi = 96, .ydpi = 144});
  ASSERT_TRUE(face);
  EXPECT_EQ(face->font.size(), 24);
  EXPECT_TRUE(face->isColorGlyph(10));

  // Forty zero bytes are no font at all and give FontInitFailure. The later OutOfMemory comes from
  // the armed failure alone, as the same bytes loaded a few lines earlier.
  const std::array<std::byte, 40> junk{};
  EXPECT_EQ(Face::initFromMemory(*system_, junk, ten_pixels).error(), Error::FontInitFailure);
  system_->failNextFaceCreation();
  EXPECT_EQ(Face::initFromMemory(*system_, bytes, ten_pixels).error(), Error::OutOfMemory);
}

TEST_F(FaceTest, SetSizeReplacesTheFont) {
  Face face = fixture("svg");
  face.synthetic_bold = 1.0;
  ASSERT_TRUE(face.setSize({.points = 20, .xdpi = 72, .ydpi = 72}));
  EXPECT_EQ(face.font.size(), 20);
  EXPECT_EQ(face.size.points, 20);
  // 800 units at 20 pixels per em, 0.02 pixel each, make 16.
  EXPECT_EQ(face.getMetrics().ascent, 16);
  EXPECT_EQ(face.synthetic_bold, 1.0);
  EXPECT_TRUE(face.isColorGlyph(10));
}

TEST_F(FaceTest, AFailedCopyLeavesTheFaceAsItWas) {
  Face face = fixture("variable");
  const std::array<discovery::Variation, 1> bold{discovery::Variation{wght, 700}};
  ASSERT_TRUE(face.setVariations(bold));
  const FaceMetrics before = face.getMetrics();

  // Armed again before the second call. Size, metrics and the bold advance of 6.2 afterwards show
  // that neither failed call left a partial change.
  system_->failNextFaceCreation();
  EXPECT_EQ(face.setSize({.points = 20, .xdpi = 72, .ydpi = 72}).error(), Error::OutOfMemory);
  system_->failNextFaceCreation();
  const std::array<discovery::Variation, 1> light{discovery::Variation{wght, 100}};
  EXPECT_EQ(face.setVariations(light).error(), Error::OutOfMemory);

  EXPECT_EQ(face.size, ten_pixels);
  EXPECT_EQ(face.font.size(), 10);
  EXPECT_EQ(face.getMetrics(), before);
  EXPECT_DOUBLE_EQ(face.font.advance(glyph_a), 6.2);
}

TEST_F(FaceTest, VariationsChangeAdvancesByAxisTag) {
  Face face = fixture("variable");
  EXPECT_EQ(face.font.advance(glyph_a), 5);
  ASSERT_TRUE(face.setVariations(std::span<const discovery::Variation>()));
  EXPECT_EQ(face.font.advance(glyph_a), 5);

  const std::array<discovery::Variation, 1> unknown{discovery::Variation{0x77647468, 150}};  // "wdth"
  ASSERT_TRUE(face.setVariations(unknown));
  EXPECT_EQ(face.font.advance(glyph_a), 5);

  const std::array<discovery::Variation, 1> bold{discovery::Variation{wght, 700}};
  ASSERT_TRUE(face.setVariations(bold));
  EXPECT_DOUBLE_EQ(face.font.advance(glyph_a), 6.2);
  // A later size keeps the axis values.
  ASSERT_TRUE(face.setSize({.points = 20, .xdpi = 72, .ydpi = 72}));
  // 6.2 at 10 pixels doubles to 12.4 at 20; had the weight been lost, the default 5 would give 10.
  EXPECT_DOUBLE_EQ(face.font.advance(glyph_a), 12.4);

  Face fixed = fixture("plain");
  ASSERT_TRUE(fixed.setVariations(bold));
  EXPECT_EQ(fixed.getMetrics(), fixture("plain").getMetrics());
}

TEST_F(FaceTest, FamilyNameFitsTheCallersBufferOrFails) {
  const Face face = fixture("long-name-300");
  std::array<char, 1024> large;
  const auto name = face.familyName(large);
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, std::string(300, 'N'));
  std::array<char, 256> small;
  // 300 letters do not fit 256 bytes, and the call must fail instead of returning a shortened
  // name.
  EXPECT_EQ(face.familyName(small).error(), Error::OutOfMemory);
}

TEST_F(FaceTest, RendererThreadsShareAFace) {
  const Face face = fixture("colr");
  const FaceMetrics expected = face.getMetrics();
  std::vector<std::thread> threads;
  // One counter per thread, so no two write the same int. The vector has its full size before the
  // threads take references into it, as growth would move the counters.
  std::vector<int> mismatches(4);
  for (int& mismatch : mismatches) {
    threads.emplace_back([&face, &expected, &mismatch] {
      for (int i = 0; i < 50; ++i) {
        mismatch += face.getMetrics() != expected;
        mismatch += !face.isColorGlyph(colr_glyph) || face.glyphIndex(U'A') != glyph_a;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

// fontTools' cmap of each font (scripts/font-oracle): the code points it
// maps, and to which glyph.
std::map<std::string, std::map<char32_t, std::uint16_t>> oracleCmaps() {
  // Fields are split by blanks, so a path here cannot contain any, and numbers are read as
  // decimal. The code point goes through a uint32_t because streams do not read char32_t as a
  // number.
  std::map<std::string, std::map<char32_t, std::uint16_t>> cmaps;
  std::ifstream in(testing::fontFixturesFile("oracle-cmap.txt"));
  std::string path;
  std::uint32_t codepoint = 0;
  std::uint32_t glyph = 0;
  while (in >> path >> codepoint >> glyph) cmaps[path][codepoint] = std::uint16_t(glyph);
  return cmaps;
}

TEST_F(FaceTest, GlyphIndexAgreesWithFontToolsForEveryCodepoint) {
  const auto cmaps = oracleCmaps();
  ASSERT_GE(cmaps.size(), 30u);
  for (const auto& [path, cmap] : cmaps) {
    SCOPED_TRACE(path);
    auto font = Font::open(*system_, path, 0, 10);
    ASSERT_TRUE(font);
    // The fonts a face refuses (a broken 'SVG ' table) are asked directly.
    auto face = Face::initFromFont(std::move(*font), ten_pixels);
    // Falls back on the font itself, which is still usable because a failed initFromFont leaves it
    // in place.
    const auto glyphIndex = [&](char32_t codepoint) {
      return face ? face->glyphIndex(codepoint) : font->glyphForCodepoint(codepoint);
    };
    std::size_t disagreements = 0;
    // Covers the first three planes, 0x30000 code points, and gives up on a font after five
    // mismatches to keep the output short. A code point absent from the file must yield nothing,
    // not glyph 0.
    for (char32_t codepoint = 0; codepoint <= 0x2FFFF && disagreements < 5; ++codepoint) {
      const auto found = cmap.find(codepoint);
      const std::optional<std::uint16_t> expected =
          found == cmap.end() ? std::nullopt : std::optional<std::uint16_t>(found->second);
      const std::optional<std::uint16_t> glyph = glyphIndex(codepoint);
      if (glyph != expected) {
        ++disagreements;
        ADD_FAILURE() << std::hex << "U+" << std::uint32_t(codepoint);
      }
    }
  }
}

}  // namespace
}  // namespace nimbrel::font
