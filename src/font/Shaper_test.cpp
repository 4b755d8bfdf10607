/*
 * Compares shaped runs with the glyphs hb-shape prints for the same font file, text and features,
 * so glyph numbers and offsets are not written down by hand. The fixture holds two grids with the
 * same faces and one shaper, made on first use; its shape() takes a run through beginRun,
 * addCodepoint and Shaper::shape and hands back a copy of the cells. Other tests look at the
 * stored UTF-16, the run's hash, the feature lists, faces the grid lacks, and the cached fonts
 * when the grid changes.
 */
#include "font/Shaper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "font/SharedGrid.h"
#include "support/FontFixtures.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"

namespace nimbrel::font {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using shape::Cell;
using Index = CollectionIndex;

constexpr double pixel_size = 13;
// At 72 dots per inch a point is one pixel, so the grid and the oracle work at the same size.
constexpr DesiredSize thirteen_pixels{.points = pixel_size, .xdpi = 72, .ydpi = 72};
constexpr std::string_view dejavu_sans_mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// One glyph as hb-shape prints it: code point index, 64ths of a pixel.
struct OracleGlyph {
  std::uint32_t glyph, cluster;
  std::int32_t dx, dy, advance;
};

// hb-shape's glyphs for the text, with FreeType's unhinted metrics at the
// grid's size, as "[glyph=cluster@dx,dy+advance|...]".
std::vector<OracleGlyph> oracle(std::string_view font, std::string_view utf8, std::string_view features) {
  // The size goes in as 13 * 64 = 832, which makes the printed offsets and advances 64ths of a
  // pixel. Text, path and features stand in single quotes, so none of them may contain one.
  const std::string command = fmt::format(
      "hb-shape --font-funcs=ft --font-size={} --no-glyph-names --direction=ltr --features='{}' '{}' '{}'",
      int(pixel_size * 64), features, font, utf8);
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  for (int c; pipe != nullptr && (c = fgetc(pipe)) != EOF;) out.push_back(char(c));
  // A pipe that never opened counts as -1, so a missing or failing hb-shape fails the test here
  // with its command line.
  EXPECT_EQ(pipe != nullptr ? pclose(pipe) : -1, 0) << command;
  std::vector<OracleGlyph> glyphs;
  // `at` starts past the opening bracket, and each round leaves it just past a '|' or the closing
  // bracket. In "[36=0+501|43=1+501]" the first round reads "36=0" and "+501" and moves from 1 to
  // 10; the second ends at 19, where the character before is ']'.
  for (std::size_t at = 1; at < out.size() && out[at - 1] != ']';) {
    OracleGlyph glyph{};
    int used = 0;
    EXPECT_EQ(std::sscanf(out.c_str() + at, "%u=%u%n", &glyph.glyph, &glyph.cluster, &used), 2) << out;
    at += std::size_t(used);
    // The offset part is optional; without it dx and dy keep their zeros.
    if (out[at] == '@') {
      std::sscanf(out.c_str() + at, "@%d,%d%n", &glyph.dx, &glyph.dy, &used);
      at += std::size_t(used);
    }
    std::sscanf(out.c_str() + at, "+%d%n", &glyph.advance, &used);
    at += std::size_t(used) + 1;
    glyphs.push_back(glyph);
  }
  return glyphs;
}

// Encodes by range into one to four bytes: U+0323 becomes 0xC0 | 0x0C and 0x80 | 0x23, that is CC
// A3.
std::string utf8(std::span<const char32_t> text) {
  std::string out;
  for (const char32_t cp : text) {
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += {char(0xC0 | cp >> 6), char(0x80 | (cp & 0x3F))};
    } else if (cp < 0x10000) {
      out += {char(0xE0 | cp >> 12), char(0x80 | (cp >> 6 & 0x3F)), char(0x80 | (cp & 0x3F))};
    } else {
      out += {char(0xF0 | cp >> 18), char(0x80 | (cp >> 12 & 0x3F)), char(0x80 | (cp >> 6 & 0x3F)),
              char(0x80 | (cp & 0x3F))};
    }
  }
  return out;
}

class ShaperTest : public ::testing::Test {
 protected:
  // A font's position here is its index among the regular faces of a grid, which OracleCase::font
  // and the tests' Index values rely on.
  static constexpr std::string_view fonts[] = {dejavu_sans_mono, testing::dejavu_sans, "ligature",
                                               testing::noto_color_emoji};

  void SetUp() override {
    for (SharedGrid& grid : grids_) initGrid(grid, fonts);
  }
  // A failed assertion leaves only this function, not the test that called it.
  void initGrid(SharedGrid& grid, std::span<const std::string_view> names) {
    Collection collection(heapAllocator(), Collection::LoadOptions{.size = thirteen_pixels});
    for (const std::string_view name : names) {
      const std::string path = fontPath(name);
      auto font = platform::fonts::Font::open(*system_, path, 0, 12);
      ASSERT_TRUE(font) << path;
      ASSERT_TRUE(collection.addDeferred(DeferredFace{.font = std::move(*font), .variations = {}}, {}));
    }
    ASSERT_TRUE(grid.init(heapAllocator(), std::move(collection), {}, Metrics{}));
  }
  static std::string fontPath(std::string_view name) {
    return name.starts_with('/') ? std::string(name) : testing::fixtureFont(name);
  }
  void TearDown() override {
    shaper_.reset();
    for (SharedGrid& grid : grids_) grid.deinit(heapAllocator());
  }

  // Only the call that makes the shaper uses `features`; later ones get the same shaper back
  // whatever they pass. A test that wants features must therefore call this before shape().
  Shaper& shaper(std::vector<std::string_view> features = {}) {
    if (!shaper_) {
      auto made = Shaper::init(heapAllocator(), features);
      EXPECT_TRUE(made);
      shaper_.emplace(std::move(*made));
    }
    return *shaper_;
  }

  // Shapes the code points, each in the cell given beside it.
  std::vector<Cell> shape(std::span<const char32_t> text, std::span<const std::uint32_t> cells, Index index,
                          std::size_t grid = 0) {
    Shaper& s = shaper();
    s.beginRun();
    Wyhash hasher;
    for (std::size_t i = 0; i < text.size(); ++i) EXPECT_TRUE(s.addCodepoint(hasher, text[i], cells[i]));
    auto shaped = s.shape({.grid = &grids_[grid], .font_index = index});
    EXPECT_TRUE(shaped) << (shaped ? "" : errorName(shaped.error()));
    // Copied, because the shaper's span is only good until its next call.
    return shaped ? std::vector<Cell>(shaped->begin(), shaped->end()) : std::vector<Cell>{};
  }

  std::unique_ptr<platform::fonts::FontSystem> system_ = testing::makeFontSystem();
  SharedGrid grids_[2];
  std::optional<Shaper> shaper_;
};

struct OracleCase {
  std::size_t font;
  std::u32string text;
  // One entry for each code point of `text`, whereas glyph_cells has one for each glyph expected.
  std::vector<std::uint32_t> cells;
  std::vector<std::string_view> features;
  // The cell each glyph lands in.
  std::vector<std::uint16_t> glyph_cells;
};

// GoogleTest finds this by its name and argument types when it prints a parameter.
void PrintTo(const OracleCase& c, std::ostream* out) { *out << utf8(c.text) << " in font " << c.font; }

class ShaperOracleTest : public ShaperTest, public ::testing::WithParamInterface<OracleCase> {};

TEST_P(ShaperOracleTest, GlyphsAndOffsetsAgreeWithHbShape) {
  const OracleCase& c = GetParam();
  // Makes the shaper with the case's features before shape() would make one without.
  shaper(c.features);
  const std::vector<Cell> cells = shape(c.text, c.cells, Index(Style::regular, std::uint16_t(c.font)));
  const std::string font = fontPath(fonts[c.font]);
  std::string features;
  for (const std::string_view f : c.features) features += std::string(f) + ",";
  const std::vector<OracleGlyph> expected = oracle(font, utf8(c.text), features);
  ASSERT_EQ(cells.size(), expected.size());
  ASSERT_EQ(cells.size(), c.glyph_cells.size());
  // The pen adds up the advances in 64ths of a pixel, and cell_start is where it stood at the
  // first glyph of the current cell. With a base advancing 500 and a mark at dx -400 in its cell,
  // the mark's offset is (500 - 400 - 0) / 64 = 1.56, rounded to 2.
  std::int64_t pen = 0;
  std::int64_t cell_start = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i == 0 || c.glyph_cells[i] != c.glyph_cells[i - 1]) cell_start = pen;
    EXPECT_EQ(cells[i].glyph_index, expected[i].glyph) << i;
    // Checks the case's own table: the oracle's cluster is a code point index, which `cells` turns
    // into a cell.
    EXPECT_EQ(c.cells[expected[i].cluster], c.glyph_cells[i]) << "the oracle's cluster of glyph " << i;
    EXPECT_EQ(cells[i].x, c.glyph_cells[i]) << i;
    EXPECT_EQ(cells[i].x_offset, std::lround(double(pen + expected[i].dx - cell_start) / 64)) << i;
    EXPECT_EQ(cells[i].y_offset, std::lround(double(expected[i].dy) / 64)) << i;
    pen += expected[i].advance;
  }
}

// Of two settings for one feature the later wins, so "liga off, liga on" still joins A and H. In
// the last case eight code points make three glyphs, and the jump from cell 0 to 2 shows that
// cells come from the clusters given, not from counting glyphs.
INSTANTIATE_TEST_SUITE_P(
    Runs, ShaperOracleTest,
    ::testing::Values(
        // Marks stay in their base's cell, offset from the cell's start.
        OracleCase{0, U"q\u0323x", {0, 0, 1}, {}, {0, 0, 1}},
        OracleCase{1, U"q\u0323x\u0303\u0301", {0, 0, 1, 1, 1}, {}, {0, 0, 1, 1, 1}},
        // An astral code point takes two UTF-16 units and one cell.
        OracleCase{0, U"a\U0001D400b", {0, 1, 2}, {}, {0, 1, 2}},
        // The ligature is one glyph in the first cell; the second has none.
        OracleCase{2, U"AHxAH", {0, 1, 2, 3, 4}, {}, {0, 2, 3}},
        OracleCase{2, U"AHx", {0, 1, 2}, {"-liga"}, {0, 1, 2}},
        OracleCase{2, U"AHx", {0, 1, 2}, {"liga off, liga on"}, {0, 2}},
        OracleCase{3, U"\U0001F44D\U0001F3FDa\U0001F468\u200D\U0001F469\u200D\U0001F467", {0, 0, 2, 3, 3, 3, 3, 3},
                   {}, {0, 2, 3}}));

// The code point itself comes back as the glyph index. U+1F600 is stored as two UTF-16 units, yet
// must give one cell, not two.
TEST_F(ShaperTest, SpecialFacesGiveEachCodePointACellOfItsOwn) {
  const char32_t text[] = {0x2500, 0x1F600, 0x2502};
  const std::uint32_t cells[] = {0, 1, 3};
  EXPECT_THAT(shape(text, cells, Index::sprite()),
              ElementsAre(Cell{0x2500, 0, 0, 0}, Cell{0x1F600, 1, 0, 0}, Cell{0x2502, 3, 0, 0}));
}

TEST_F(ShaperTest, CodePointsAreKeptAsUtf16WithAFillerForTheSecondUnit) {
  Shaper& s = shaper();
  s.beginRun();
  Wyhash hasher;
  ASSERT_TRUE(s.addCodepoint(hasher, 0x41, 0));
  ASSERT_TRUE(s.addCodepoint(hasher, 0x1F600, 1));
  ASSERT_TRUE(s.addCodepoint(hasher, 0x10FFFF, 3));
  // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
  // give DE00. U+10FFFF is the last code point and takes the last unit of both surrogate ranges.
  EXPECT_THAT(s.utf16(), ElementsAre(0x41, 0xD83D, 0xDE00, 0xDBFF, 0xDFFF));
  std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
  for (const Shaper::Codepoint& entry : s.codepoints()) entries.emplace_back(entry.codepoint, entry.cluster);
  // A filler has code point 0 and the cluster of its first half, which keeps this list as long as
  // the UTF-16 text, five entries each here.
  EXPECT_THAT(entries, ElementsAre(std::pair(0x41u, 0u), std::pair(0x1F600u, 1u), std::pair(0u, 1u),
                                   std::pair(0x10FFFFu, 3u), std::pair(0u, 3u)));
  // The hash is of each code point and cluster, four little-endian bytes each.
  const std::uint8_t bytes[] = {0x41, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xF6, 0x01, 0, 1, 0, 0, 0,
                                0xFF, 0xFF, 0x10, 0, 3, 0, 0, 0};
  // Three code points make 24 bytes: the fillers are not hashed.
  EXPECT_EQ(hasher.final(), Wyhash::hash(bytes));
}

TEST_F(ShaperTest, DefaultFeaturesComeFirstAndConfiguredOnesStandAlone) {
  Shaper& s = shaper({"-calt, kern=2"});
  using platform::fonts::OpenTypeFeature;
  const auto features = [](const platform::fonts::FeatureList& list) {
    std::vector<OpenTypeFeature> out;
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list[i]);
    return out;
  };
  const OpenTypeFeature calt{{'c', 'a', 'l', 't'}, 0}, kern{{'k', 'e', 'r', 'n'}, 2}, liga{{'l', 'i', 'g', 'a'}, 1};
  // The default list opens with the built-in liga and then repeats the configured settings; the
  // configured list has no liga.
  EXPECT_THAT(features(s.featuresDefault()), ElementsAre(liga, calt, kern));
  EXPECT_THAT(features(s.featuresConfigured()), ElementsAre(calt, kern));
}

TEST_F(ShaperTest, AFaceTheGridDoesNotHaveIsAnError) {
  Shaper& s = shaper();
  s.beginRun();
  Wyhash hasher;
  ASSERT_TRUE(s.addCodepoint(hasher, U'A', 0));
  // An index past the end of a style's faces and a style with no faces give the same error.
  EXPECT_EQ(s.shape({.grid = &grids_[0], .font_index = Index(Style::regular, 9)}).error(), Error::IndexOutOfBounds);
  EXPECT_EQ(s.shape({.grid = &grids_[0], .font_index = Index(Style::bold, 0)}).error(), Error::IndexOutOfBounds);
}

TEST_F(ShaperTest, ARunOnAnotherGridHandsTheOldFontsToTheReleaseThread) {
  const char32_t text[] = {U'A', U'H'};
  const std::uint32_t cells[] = {0, 1};
  ASSERT_EQ(shape(text, cells, Index(Style::regular, 0)).size(), 2u);
  // The pair becomes one ligature glyph, and the first grid now has two cached fonts.
  ASSERT_EQ(shape(text, cells, Index(Style::regular, 2)).size(), 1u);
  testing::LogCapture captured;
  // Both fonts of the first grid are dropped; teardown right after the
  // frame must still release them (the leak check sees to that).
  ASSERT_EQ(shape(text, cells, Index(Style::regular, 2), 1).size(), 1u);
  shaper().endFrame();
  // TearDown destroys the shaper after this, which relies on a second deinit doing nothing.
  shaper().deinit();
  EXPECT_THAT(captured.lines(), ElementsAre());
}

TEST_F(ShaperTest, AGridMadeWhereAFreedOneWasIsShapedWithItsOwnFonts) {
  const char32_t text[] = {U'A'};
  const std::uint32_t cells[] = {0};
  const std::uint32_t old_glyph = shape(text, cells, Index(Style::regular, 0)).at(0).glyph_index;
  grids_[0].deinit(heapAllocator());
  constexpr std::string_view other_fonts[] = {testing::noto_color_emoji};
  // The new grid has the old one's address but another serial, so fonts cached by address alone
  // would be wrongly reused here.
  initGrid(grids_[0], other_fonts);
  const std::vector<OracleGlyph> expected = oracle(fontPath(testing::noto_color_emoji), "A", "");
  ASSERT_EQ(expected.size(), 1u);
  // If both fonts numbered the letter alike, the last check could not tell them apart.
  ASSERT_NE(expected[0].glyph, old_glyph);
  EXPECT_EQ(shape(text, cells, Index(Style::regular, 0)).at(0).glyph_index, expected[0].glyph);
}

}  // namespace
}  // namespace nimbrel::font
