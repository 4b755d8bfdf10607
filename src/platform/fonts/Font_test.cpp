/*
 * Checks Font against small fixture fonts with known metrics, and against two full fonts for
 * drawing and for bitmap strikes. The test class owns the font system; a test opens a font on it,
 * asks for measures, tables, names or pixels, and compares copies made at another size, variation
 * or shear with the font they came from. Many tests open at 10 pixels per em on an em of 1000
 * units, so an advance of 600 units reads as 6 and the expected numbers can be worked out by hand.
 */
#include "platform/fonts/Font.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/FontFixtures.h"
#include "support/TestAllocators.h"

namespace nimbrel::platform::fonts {
namespace {

using testing::fixtureFont;

// The tag as a number, its first letter in the highest byte.
constexpr std::uint32_t wght = 0x77676874;

// The fixtures' glyphs (scripts/gen-font-fixtures), at 10 pixels per em:
// one font unit is 0.01 pixel.
constexpr std::uint16_t glyph_space = 1;
constexpr std::uint16_t glyph_a = 2;
constexpr std::uint16_t glyph_underscore = 5;

// GoogleTest builds a new one for each test, so a creation failure armed in one test cannot reach
// the next.
class FontTest : public ::testing::Test {
 protected:
  // ASSERT_TRUE cannot be used in a function that returns a value, so a failed open is recorded
  // with EXPECT_TRUE and the fixture's name.
  Font open(std::string_view fixture, double pixels = 10) {
    auto font = Font::open(*system_, fixtureFont(fixture), 0, pixels);
    EXPECT_TRUE(font) << fixture;
    return std::move(*font);
  }

  // As a member it outlives the fonts a test body holds in its locals.
  std::unique_ptr<FontSystem> system_ = testing::makeFontSystem();
};

// Reads as char, the type the stream iterator extracts, then copies the bytes over. A file that
// cannot be opened gives an empty vector.
std::vector<std::byte> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::byte> bytes(chars.size());
  std::memcpy(bytes.data(), chars.data(), chars.size());
  return bytes;
}

// 13 points at 96 dpi is 17.333... pixels. Rounded to 64ths it would be 1109/64 = 17.328125, which
// the exact comparison would reject.
TEST_F(FontTest, KeepsTheExactSizeAskedFor) {
  const Font font = open("plain", 13.0 * 96 / 72);
  EXPECT_EQ(font.size(), 13.0 * 96 / 72);
  EXPECT_EQ(font.unitsPerEm(), 1000u);
}

// A path that leads nowhere has its own error; content that is no font, and an index the file does
// not have, share the other.
TEST_F(FontTest, OpeningFailuresAreNamed) {
  EXPECT_EQ(Font::open(*system_, fixtureFont("no-such-font"), 0, 10).error(), Error::FileNotFound);
  const std::array<std::byte, 64> junk{};
  EXPECT_EQ(Font::open(*system_, junk, 0, 10).error(), Error::FontInitFailure);
  EXPECT_EQ(Font::open(*system_, fixtureFont("plain"), 5, 10).error(), Error::FontInitFailure);
}

// The font is opened before the hook is armed, or the open itself would use the failure up. The
// hook is then armed again to show that opening from a file meets it just as copying does.
TEST_F(FontTest, TheHookFailsOnlyTheNextCreation) {
  const Font font = open("plain");
  system_->failNextFaceCreation();
  EXPECT_EQ(font.copyWithSize(20).error(), Error::OutOfMemory);
  EXPECT_TRUE(font.copyWithSize(20));
  system_->failNextFaceCreation();
  EXPECT_EQ(Font::open(*system_, fixtureFont("plain"), 0, 10).error(), Error::OutOfMemory);
}

// The vector is declared before both fonts and so destroyed after them: the bytes stay in place
// for as long as either font could read them.
TEST_F(FontTest, OpensFromBytesThatStayTheCallers) {
  const std::vector<std::byte> bytes = readFile(fixtureFont("plain"));
  auto font = Font::open(*system_, bytes, 0, 10);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->glyphForCodepoint(U'A'), glyph_a);
  auto copy = font->copyWithSize(20);
  ASSERT_TRUE(copy);
  // 600 units at 20 pixels per em: 600 * 20 / 1000 = 12.
  EXPECT_EQ(copy->advance(glyph_a), 12);
}

// A full hhea table has 36 bytes and this fixture's has 20, so a length taken from the standard
// layout instead of the font would show.
TEST_F(FontTest, TablesAreCopiedWithTheLengthTheFontGivesThem) {
  const Font font = open("short-hhea");
  auto hhea = font.copyTable(0x68686561, heapAllocator());
  // Two layers: the outer says whether the copy went without error, the inner whether the font has
  // the table at all.
  ASSERT_TRUE(hhea && *hhea);
  EXPECT_EQ((*hhea)->bytes().size(), 20u);
  EXPECT_EQ(font.tableLength(0x68686561), 20u);
  auto svg = font.copyTable(0x53564720, heapAllocator());
  // A missing table is a success that holds nothing, not an error.
  ASSERT_TRUE(svg);
  EXPECT_FALSE(*svg);
  EXPECT_EQ(font.tableLength(0x53564720), std::nullopt);

  testing::FailingAllocator failing(1);
  // The table exists here but gets no memory, which must not look like a missing table.
  EXPECT_EQ(font.copyTable(0x68686561, failing).error(), Error::OutOfMemory);
}

TEST_F(FontTest, GlyphLookupTakesOnlyScalarValues) {
  const Font font = open("plain");
  EXPECT_EQ(font.glyphForCodepoint(U'A'), glyph_a);
  EXPECT_EQ(font.glyphForCodepoint(U'B'), std::nullopt);
  // A surrogate is a UTF-16 code unit, not a character of its own.
  EXPECT_EQ(font.glyphForCodepoint(0xD800), std::nullopt);
  // Its low 16 bits are "A", which must not be found.
  EXPECT_EQ(font.glyphForCodepoint(0x110041), std::nullopt);
}

TEST_F(FontTest, AdvancesAndBoundsAreFontUnitsScaled) {
  const Font font = open("plain");
  EXPECT_EQ(font.advance(glyph_a), 6);
  EXPECT_EQ(font.advance(glyph_space), 2.5);
  const std::array<std::uint16_t, 3> glyphs{glyph_a, glyph_space, glyph_underscore};
  // The union of "A", (0,0)-(6,7), and "_", (0,-1.5)-(5,-1): y runs from -1.5 to 7, a height of
  // 8.5. The space has no outline and must not stretch the box.
  EXPECT_EQ(font.boundingRect(glyphs), (Rect{0, -1.5, 6, 8.5}));
  const std::array<std::uint16_t, 1> nothing{glyph_space};
  EXPECT_EQ(font.boundingRect(nothing), Rect{});
  EXPECT_EQ(font.capHeight(), 7);
  EXPECT_EQ(font.xHeight(), 5);
  EXPECT_EQ(font.ascent(), 8);
  // Descent is a positive distance, though it is measured below the baseline.
  EXPECT_EQ(font.descent(), 2);
  EXPECT_EQ(font.leading(), 1);
}

TEST_F(FontTest, VariationsApplyByAxisTag) {
  const Font font = open("variable");
  // One place more than the font has axes: the returned count says how many entries were filled.
  std::array<VariationAxis, 2> axes;
  ASSERT_EQ(font.variationAxes(axes), 1u);
  EXPECT_EQ(axes[0].tag, wght);
  EXPECT_EQ(axes[0].minimum, 100);
  EXPECT_EQ(axes[0].default_value, 400);
  EXPECT_EQ(axes[0].maximum, 900);
  EXPECT_EQ(axes[0].value, 400);
  EXPECT_EQ(font.advance(glyph_a), 5);

  // The unknown tag comes first, to show that it is passed over and does not stop the weight after
  // it from applying.
  const std::array<Variation, 2> bold{Variation{0x58585858, 1}, Variation{wght, 700}};
  auto varied = font.copyWithVariations(bold);
  ASSERT_TRUE(varied);
  ASSERT_EQ(varied->variationAxes(axes), 1u);
  EXPECT_EQ(axes[0].value, 700);
  // 6.2 has no exact binary form, so the comparison allows a few units in the last place.
  EXPECT_DOUBLE_EQ(varied->advance(glyph_a), 6.2);
  const std::array<std::uint16_t, 1> a{glyph_a};
  EXPECT_DOUBLE_EQ(varied->boundingRect(a).width, 6.2);

  // A copy at another size keeps the axis values.
  auto larger = varied->copyWithSize(20);
  ASSERT_TRUE(larger);
  // Twice the 6.2 at 10 pixels; a copy that fell back to the default weight would give 10.
  EXPECT_DOUBLE_EQ(larger->advance(glyph_a), 12.4);
  // The original is as it was.
  EXPECT_EQ(font.advance(glyph_a), 5);

  // With no tag the font knows, the copy still succeeds and stays at the default weight.
  const std::array<Variation, 1> unknown{Variation{0x58585858, 1}};
  auto same = font.copyWithVariations(unknown);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->advance(glyph_a), 5);
}

// Callers need not ask whether a font has axes first: the copy succeeds and measures as the
// original does.
TEST_F(FontTest, AStaticFontTakesVariationsUnchanged) {
  const Font font = open("plain");
  std::array<VariationAxis, 1> axes;
  EXPECT_EQ(font.variationAxes(axes), 0u);
  const std::array<Variation, 1> bold{Variation{wght, 700}};
  auto copy = font.copyWithVariations(bold);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->advance(glyph_a), 6);
}

// The colour trait belongs to the whole font, layers to single glyphs: glyph 75 has them and its
// neighbour 74 does not.
TEST_F(FontTest, TraitsAndColourLayers) {
  EXPECT_FALSE(open("plain").traits().color);
  EXPECT_TRUE(open("sbix").traits().color);
  const Font colr = open("colr");
  EXPECT_TRUE(colr.traits().color);
  EXPECT_TRUE(colr.hasColorLayers(75));
  EXPECT_FALSE(colr.hasColorLayers(74));
}

TEST_F(FontTest, FamilyNamePrefersTheTypographicFamily) {
  std::array<char, 256> buffer;
  // The font is a temporary that is gone after this statement, so the name read below has to lie
  // in the buffer and not in the font.
  const auto typographic = open("typographic-family").familyName(buffer);
  ASSERT_TRUE(typographic);
  // Characters of one to four UTF-8 bytes: ü takes two, 水 three and the emoji four, 24 bytes in
  // all. The emoji is also a surrogate pair in UTF-16, so converting unit by unit would spoil it.
  EXPECT_EQ(*typographic, "Nimbrel Fixtüre 水😀");
  EXPECT_EQ(buffer[typographic->size()], '\0');
  EXPECT_EQ(*open("plain").familyName(buffer), "Nimbrel Fixture");
}

// The name is 300 bytes long: 300 places leave none for the zero byte and must fail, not cut the
// name short, while 301 are just enough.
TEST_F(FontTest, FamilyNameMustFitWithItsZeroByte) {
  const Font font = open("long-name-300");
  std::array<char, 300> exact;
  EXPECT_EQ(font.familyName(exact).error(), Error::OutOfMemory);
  std::array<char, 301> room;
  const auto name = font.familyName(room);
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, std::string(300, 'N'));
}

TEST_F(FontTest, ABitmapFontTakesTheNearestStrike) {
  auto font = Font::open(*system_, std::string(testing::noto_color_emoji), 0, 20);
  ASSERT_TRUE(font);
  const auto grin = font->glyphForCodepoint(0x1F600);
  ASSERT_TRUE(grin);
  // Its advance comes from its metrics table in font units; its bitmap's
  // box, from the strike, scaled to the size: about one em either way.
  EXPECT_GT(font->advance(*grin), 20 * 0.9);
  // At 20 pixels per em the advance must lie between 18 and 30 and the height between 16 and 30.
  // The limits are wide because the font is a real one, not a fixture with chosen metrics.
  EXPECT_LT(font->advance(*grin), 20 * 1.5);
  const std::array<std::uint16_t, 1> glyphs{*grin};
  const Rect box = font->boundingRect(glyphs);
  EXPECT_GT(box.height, 20 * 0.8);
  EXPECT_LT(box.height, 20 * 1.5);
  EXPECT_GT(font->ascent(), 0);
}

// Compares field by field with a small tolerance, since leaned corners are computed values, and a
// failure then names the field that is off.
void expectRect(const Rect& actual, const Rect& expected) {
  EXPECT_DOUBLE_EQ(actual.x, expected.x);
  EXPECT_DOUBLE_EQ(actual.y, expected.y);
  EXPECT_DOUBLE_EQ(actual.width, expected.width);
  EXPECT_DOUBLE_EQ(actual.height, expected.height);
}

TEST_F(FontTest, AShearedCopyLeansItsBoxes) {
  const Font font = open("plain");
  EXPECT_EQ(font.shear(), 0);
  auto leaning = font.copyWithShear(0.25);
  ASSERT_TRUE(leaning);
  EXPECT_EQ(leaning->shear(), 0.25);
  // x grows by a quarter of y: the box (0,0)-(6,7) of "A" reaches 1.75 further right.
  const std::array<std::uint16_t, 1> a{glyph_a};
  EXPECT_EQ(font.boundingRect(a), (Rect{0, 0, 6, 7}));
  expectRect(leaning->boundingRect(a), {0, 0, 7.75, 7});
  // "_" lies below the baseline, (0,-1.5)-(5,-1): its lowest corner leans
  // furthest left, its highest right corner furthest right.
  const std::array<std::uint16_t, 1> underscore{glyph_underscore};
  // The left edge is 0 - 1.5 * 0.25 = -0.375 and the right edge 5 - 1 * 0.25 = 4.75, so the width
  // is 5.125.
  expectRect(leaning->boundingRect(underscore), {-0.375, -1.5, 5.125, 0.5});
  // Advances do not lean, and copies keep leaning.
  EXPECT_EQ(leaning->advance(glyph_a), 6);
  auto larger = leaning->copyWithSize(20);
  ASSERT_TRUE(larger);
  EXPECT_EQ(larger->shear(), 0.25);
  // The shear is a ratio and stays 0.25 while the box doubles: 7.75 by 7 becomes 15.5 by 14.
  expectRect(larger->boundingRect(a), {0, 0, 15.5, 14});
}

// A glyph's coverage, drawn at 3x its box and placed off the origin (as
// cells place glyphs), after `before` ran on the font.
template <class Before>
std::vector<std::uint8_t> drawnAfter(const Font& font, std::uint16_t glyph, Before&& before) {
  // This measure must come before `before` runs: it leaves the glyph loaded, and with an empty
  // `before` the draw follows it directly.
  const Rect box = font.boundingRect(std::array{glyph});
  std::vector<std::uint8_t> pixels(40 * 40);
  before();
  // Emboldening and thickening are on, so an outline that an earlier draw had altered would give
  // other pixels if it were used again.
  const GlyphDrawing drawing{.pixels = pixels, .width = 40, .height = 40, .origin_x = box.x, .origin_y = box.y,
                             .scale_x = 3, .scale_y = 3, .offset_x = 1.5, .offset_y = 2.25, .embolden = 0.5,
                             .thicken = 0.25};
  EXPECT_TRUE(font.draw(glyph, drawing));
  return pixels;
}

TEST_F(FontTest, ADrawRightAfterAMeasureDrawsWhatAFreshLoadDraws) {
  // The measure leaves the glyph's outline loaded; a draw takes it only while
  // nothing has loaded or changed the slot since. The oracle draws after
  // another glyph's measure, which makes the draw load its own.
  const Font upright = *Font::open(*system_, std::string(testing::dejavu_sans), 0, 13);
  const Font leaning = *upright.copyWithShear(0.25);
  // The leaning font is tried too: a reused outline leaned twice, or not at all, would differ from
  // the fresh one.
  for (const Font* font : {&upright, &leaning}) {
    for (const char32_t codepoint : {U'A', U'g', U'@', U'\u00e9'}) {
      const std::uint16_t glyph = *font->glyphForCodepoint(codepoint);
      // Any glyph but the one under test will do: "B" for "A", and "A" for the others.
      const std::uint16_t other = *font->glyphForCodepoint(codepoint == U'A' ? U'B' : U'A');
      const std::vector<std::uint8_t> fresh =
          drawnAfter(*font, glyph, [&] { (void)font->boundingRect(std::array{other}); });
      // Blank pixels would make the comparisons below pass without showing anything.
      EXPECT_NE(std::ranges::count(fresh, 0), std::ssize(fresh)) << std::uint32_t(codepoint);
      EXPECT_EQ(drawnAfter(*font, glyph, [] {}), fresh) << std::uint32_t(codepoint);
      EXPECT_EQ(drawnAfter(*font, glyph, [&] { (void)font->advance(other); }), fresh) << std::uint32_t(codepoint);
      // A draw in between has changed the outline it drew.
      EXPECT_EQ(drawnAfter(*font, glyph, [&] {
        std::vector<std::uint8_t> scratch(40 * 40);
        EXPECT_TRUE(font->draw(glyph, {.pixels = scratch, .width = 40, .height = 40, .scale_x = 2, .scale_y = 2}));
      }), fresh) << std::uint32_t(codepoint);
    }
  }
}

TEST_F(FontTest, ABitmapFontsBoxesLeanToo) {
  auto font = Font::open(*system_, std::string(testing::noto_color_emoji), 0, 20);
  ASSERT_TRUE(font);
  auto leaning = font->copyWithShear(0.5);
  ASSERT_TRUE(leaning);
  const std::array<std::uint16_t, 1> grin{*font->glyphForCodepoint(0x1F600)};
  const Rect upright = font->boundingRect(grin);
  const Rect leant = leaning->boundingRect(grin);
  EXPECT_EQ(leant.y, upright.y);
  EXPECT_EQ(leant.height, upright.height);
  // The bottom edge moves by 0.5 * y and the top by 0.5 * (y + height), so the width grows by half
  // the height: a box 24 wide and 20 high becomes 34 wide.
  EXPECT_DOUBLE_EQ(leant.width, upright.width + 0.5 * upright.height);
}

TEST_F(FontTest, GlyphCountAndFullName) {
  const Font font = open("discovery-bold");
  EXPECT_EQ(font.glyphCount(), 76u);  // six glyphs and seventy fillers
  std::array<char, 64> buffer;
  // 7 + 1 + 9 + 1 + 4 = 22 bytes, so 23 places are the fewest that would do.
  EXPECT_EQ(*font.fullName(buffer), "Nimbrel Discovery Bold");
  std::array<char, 22> short_buffer;  // no room for the zero byte
  EXPECT_EQ(font.fullName(short_buffer).error(), Error::OutOfMemory);
}

}  // namespace
}  // namespace nimbrel::platform::fonts
