/*
 * Draws real fonts through a grid and reads the bitmaps back out of its atlases. Placement is
 * compared with outline bounds from a fixture, and orientation, thickening, synthetic bold, colour
 * and emoji fitting with what the pixels show. Other tests watch the glyph cache's size and the
 * atlas's modification count to see that hits draw nothing and failures leave no entry. The
 * fixture's open() builds a grid of one loaded text face and one deferred emoji face, and a test
 * calls it again to work at another size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include <fmt/core.h>

#include "font/SharedGrid.h"
#include "support/FontFixtures.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"

namespace nimbrel::font {
namespace {

using Index = CollectionIndex;
constexpr std::string_view dejavu_mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
// These follow the order in which open() adds the faces.
const Index mono(Style::regular, 0);
const Index emoji(Style::regular, 1);

// Columns and rows of a bitmap in an atlas that hold anything, as the
// cell sees them: left and right from the cell's left edge, top and bottom
// from its bottom edge.
struct Ink {
  // `right` and `bottom` lie one past the last inked pixel, so right - left and top - bottom are
  // the size of the ink.
  int left = 0, right = 0, top = 0, bottom = 0;
};

// Gives nothing for a bitmap whose bytes are all zero.
std::optional<Ink> inkOf(Atlas& atlas, const Glyph& glyph) {
  // The format's numeric value serves as its bytes per pixel.
  const std::size_t bytes = std::size_t(atlas.format());
  std::optional<Ink> ink;
  for (std::uint32_t y = 0; y < glyph.height; ++y) {
    for (std::uint32_t x = 0; x < glyph.width; ++x) {
      const std::size_t at = ((std::size_t(glyph.atlas_y) + y) * atlas.size() + glyph.atlas_x + x) * bytes;
      const auto pixel = atlas.pixels().subspan(at, bytes);
      if (std::ranges::all_of(pixel, [](std::uint8_t v) { return v == 0; })) continue;
      // Bitmap rows count downwards while offset_y counts up from the cell's bottom, so y is
      // subtracted: with offset_y 9, row 0 spans 9 to 8 and row 3 spans 6 to 5.
      const int left = glyph.offset_x + int(x), top = glyph.offset_y - int(y);
      // The first inked pixel starts the box; starting from zeros would always pull the cell's
      // corner into it.
      if (!ink) ink = Ink{left, left + 1, top, top - 1};
      ink = Ink{std::min(ink->left, left), std::max(ink->right, left + 1), std::max(ink->top, top),
                std::min(ink->bottom, top - 1)};
    }
  }
  return ink;
}

// Packs the rows without the rest of the atlas between them, so a copy can still be compared after
// the atlas has changed its side.
std::vector<std::uint8_t> pixelsOf(Atlas& atlas, const Glyph& glyph) {
  const std::size_t bytes = std::size_t(atlas.format());
  std::vector<std::uint8_t> out;
  for (std::uint32_t y = 0; y < glyph.height; ++y) {
    const auto* row = &atlas.pixels()[((std::size_t(glyph.atlas_y) + y) * atlas.size() + glyph.atlas_x) * bytes];
    out.insert(out.end(), row, row + glyph.width * bytes);
  }
  return out;
}

class GridGlyphs : public ::testing::Test {
 protected:
  // Replaces the current grid, so atlas references, glyphs and metrics taken before a call no
  // longer apply.
  void open(float points) {
    const DesiredSize size{.points = points, .xdpi = 72, .ydpi = 72};
    auto font = platform::fonts::Font::open(*system_, dejavu_mono, 0, size.pixels());
    ASSERT_TRUE(font);
    auto face = Face::initFromFont(std::move(*font), size);
    ASSERT_TRUE(face);
    // Read now, because the face is moved into the collection below.
    metrics_ = Metrics::calc(face->getMetrics());
    Collection collection(heapAllocator(), Collection::LoadOptions{.size = size});
    ASSERT_TRUE(collection.addFace(std::move(*face), {}));
    auto color = platform::fonts::Font::open(*system_, testing::noto_color_emoji, 0, size.pixels());
    ASSERT_TRUE(color);
    ASSERT_TRUE(collection.addDeferred(DeferredFace{.font = std::move(*color), .variations = {}}, {}));
    // A grid's storage is released with the allocator it was made from, so the old one needs its
    // deinit before emplace destroys it.
    if (grid_) grid_->deinit(heapAllocator());
    grid_.emplace();
    ASSERT_TRUE(grid_->init(heapAllocator(), std::move(collection), {}, metrics_));
  }
  void SetUp() override { open(12); }
  void TearDown() override { grid_->deinit(heapAllocator()); }

  RenderOptions options() const {
    RenderOptions options;
    options.metrics = metrics_;
    return options;
  }
  std::uint32_t glyphOf(char32_t codepoint) {
    // Takes for granted that the entry already holds a loaded face, which is so for the text face,
    // and that the face has the code point.
    return *std::get<Face>(grid_->resolver().collection().getEntry(mono).value()->face).glyphIndex(codepoint);
  }

  std::unique_ptr<platform::fonts::FontSystem> system_ = testing::makeFontSystem();
  Metrics metrics_{};
  std::optional<SharedGrid> grid_;
};

// fontTools' bounds of DejaVu Sans Mono's printable ASCII outlines
// (scripts/font-oracle).
struct OutlineBounds {
  char32_t codepoint;
  double units_per_em, x_min, y_min, x_max, y_max;
};

std::vector<OutlineBounds> oracleInk() {
  std::ifstream in(testing::fontFixturesFile("oracle-ink.txt"));
  std::vector<OutlineBounds> all;
  std::uint32_t codepoint = 0;
  OutlineBounds b{};
  // Reading stops at the end or at the first record that is not six numbers. A missing file gives
  // an empty list, which the caller's size check catches.
  while (in >> codepoint >> b.units_per_em >> b.x_min >> b.y_min >> b.x_max >> b.y_max) {
    b.codepoint = codepoint;
    all.push_back(b);
  }
  return all;
}

TEST_F(GridGlyphs, InkLiesWithinAPixelOfTheOutlineBoundsPlacedInTheCell) {
  const auto oracle = oracleInk();
  // Printable ASCII without the space, 0x21 to 0x7E, is 126 - 33 + 1 = 94 characters.
  ASSERT_EQ(oracle.size(), 94u);
  for (const float points : {10.0f, 13.0f, 15.5f}) {
    open(points);
    // Half of what the cell has over the face, which centres the glyph: a cell of 8 and a face of
    // 7.6 give 0.2.
    const double shift = (metrics_.cell_width - metrics_.face_width) / 2;
    for (const OutlineBounds& b : oracle) {
      // Font units to pixels: at 10 points with 2048 units to the em, 1024 units are 5 pixels.
      const double scale = points / b.units_per_em;
      const auto glyph = grid_->renderGlyph(heapAllocator(), mono, glyphOf(b.codepoint), options());
      ASSERT_TRUE(glyph);
      const auto ink = inkOf(grid_->grayscaleAtlas(), glyph->glyph);
      ASSERT_TRUE(ink) << std::uint32_t(b.codepoint);
      const std::string what = fmt::format("U+{:04X} at {} points", std::uint32_t(b.codepoint), points);
      EXPECT_NEAR(ink->left, b.x_min * scale + shift, 1.0) << what;
      EXPECT_NEAR(ink->right, b.x_max * scale + shift, 1.0) << what;
      // Outlines are measured from the baseline and ink from the cell's bottom, so the baseline's
      // height is added.
      EXPECT_NEAR(ink->bottom, b.y_min * scale + metrics_.cell_baseline, 1.0) << what;
      EXPECT_NEAR(ink->top, b.y_max * scale + metrics_.cell_baseline, 1.0) << what;
    }
  }
}

// The ink box alone cannot tell a glyph from its mirror image.
TEST_F(GridGlyphs, GlyphsAreUprightAndUnmirrored) {
  // Large enough for the strokes to be several rows and columns of pixels.
  open(30);
  Atlas& atlas = grid_->grayscaleAtlas();
  const auto at = [&](const Glyph& glyph, std::uint32_t x, std::uint32_t y) {
    return atlas.pixels()[(std::size_t(glyph.atlas_y) + y) * atlas.size() + glyph.atlas_x + x];
  };
  const auto inkedColumns = [&](const Glyph& glyph, std::uint32_t y) {
    // Starts inside out, so that the first inked column sets both ends.
    std::pair<std::uint32_t, std::uint32_t> span{glyph.width, 0};
    for (std::uint32_t x = 0; x < glyph.width; ++x) {
      // Pixels at half coverage or less are left out, which keeps soft edges from widening the
      // span.
      if (at(glyph, x, y) > 128) span = {std::min(span.first, x), std::max(span.second, x)};
    }
    return span;
  };
  // L: its foot, the widest row, is at the bottom.
  const Glyph ell = grid_->renderGlyph(heapAllocator(), mono, glyphOf(U'L'), options())->glyph;
  // One row in from each edge, as the outermost rows may be only partly covered.
  const auto top = inkedColumns(ell, 1), bottom = inkedColumns(ell, ell.height - 2);
  EXPECT_LT(top.second - top.first, bottom.second - bottom.first);
  // A slash leans right: its top is further right than its bottom.
  const Glyph slash = grid_->renderGlyph(heapAllocator(), mono, glyphOf(U'/'), options())->glyph;
  EXPECT_GT(inkedColumns(slash, 1).first, inkedColumns(slash, slash.height - 2).first);
}

TEST_F(GridGlyphs, ACodePointRendersThroughTheFaceThatHasIt) {
  const auto letter = grid_->renderCodepoint(heapAllocator(), U'A', std::nullopt, options());
  ASSERT_TRUE(letter && *letter);
  // This second request is a hit on the entry made above, which the count of one at the end
  // depends on.
  EXPECT_EQ((*letter)->glyph, grid_->renderGlyph(heapAllocator(), mono, glyphOf(U'A'), options())->glyph);
  // An unassigned code point that no face has gives an empty answer, not an error.
  EXPECT_EQ(*grid_->renderCodepoint(heapAllocator(), 0x378, std::nullopt, options()), std::nullopt);
  // Box drawing is the sprite face's, which has no glyphs to look up.
  EXPECT_EQ(grid_->renderCodepoint(heapAllocator(), 0x2500, std::nullopt, options()).error(), Error::SpecialHasNoFace);
  // Neither the empty answer nor the error added an entry.
  EXPECT_EQ(grid_->glyphs().size(), 1u);
}

TEST_F(GridGlyphs, AColourGlyphForTheGrayscaleAtlasFailsWithAWarning) {
  Face* face = *grid_->resolver().collection().getFace(emoji);
  const std::uint16_t smile = *face->glyphIndex(0x1F600);
  Atlas& atlas = grid_->grayscaleAtlas();
  const std::uint64_t modified = atlas.modified();
  testing::LogCapture captured;
  // Goes to the resolver directly, since SharedGrid::renderGlyph would have picked the colour
  // atlas.
  EXPECT_EQ(grid_->resolver().renderGlyph(heapAllocator(), atlas, emoji, smile, options()).error(),
            Error::InvalidAtlasFormat);
  // An unchanged count shows that the glyph was refused before the atlas was written to.
  EXPECT_EQ(atlas.modified(), modified);
  const auto lines = captured.lines();
  EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& line) {
    return line.find("(font_face)") != std::string::npos &&
           line.find("font atlas color depth doesn't equal font color depth atlas=1 glyph=4") != std::string::npos;
  }));
}

TEST_F(GridGlyphs, SyntheticBoldWidensTheGlyphByItsStroke) {
  open(28);
  Collection& collection = grid_->resolver().collection();
  auto bold = collection.synthesizeBold(*collection.getEntry(mono).value());
  ASSERT_TRUE(bold && bold->synthetic_bold);
  const double stroke = *bold->synthetic_bold;
  // Added under the bold style, it gets an index of its own, so its glyphs do not share cache
  // entries with the plain face's.
  const auto index = collection.addFace(std::move(*bold), {.style = Style::bold});
  ASSERT_TRUE(index);
  for (char32_t c : {U'l', U'O', U'x'}) {
    const Glyph plain = grid_->renderGlyph(heapAllocator(), mono, glyphOf(c), options())->glyph;
    const Glyph heavy = grid_->renderGlyph(heapAllocator(), *index, glyphOf(c), options())->glyph;
    const auto plain_ink = *inkOf(grid_->grayscaleAtlas(), plain);
    const auto heavy_ink = *inkOf(grid_->grayscaleAtlas(), heavy);
    // The stroke lies half on each side of the outline, so the whole width and the whole height
    // each grow by one stroke.
    EXPECT_NEAR(heavy_ink.right - heavy_ink.left, plain_ink.right - plain_ink.left + stroke, 1.0);
    EXPECT_NEAR(heavy_ink.top - heavy_ink.bottom, plain_ink.top - plain_ink.bottom + stroke, 1.0);
    // Grown alike on both sides.
    EXPECT_NEAR(heavy_ink.left + heavy_ink.right, plain_ink.left + plain_ink.right, 1.0);
  }
}

// Glyphs are centred in the rounded cell, except that a face wider than
// the cell moves them left by the fraction of the half-difference only.
TEST_F(GridGlyphs, AFaceWiderThanTheCellMovesLeftByLessThanAPixel) {
  // Drawn through the resolver into an atlas of its own: the grid's cache key does not hold the
  // face width, so there the second drawing would be a hit on the first.
  auto atlas = Atlas::init(heapAllocator(), 256, Atlas::Format::grayscale);
  ASSERT_TRUE(atlas);
  const auto drawnWithFaceWidth = [&](double face_width) {
    RenderOptions wide = options();
    wide.metrics.face_width = face_width;
    const Glyph glyph = *grid_->resolver().renderGlyph(heapAllocator(), *atlas, mono, glyphOf(U'M'), wide);
    return std::pair(glyph.offset_x, pixelsOf(*atlas, glyph));
  };
  const double cell = metrics_.cell_width;
  const auto half_wider = drawnWithFaceWidth(cell + 1);     // moved by -0.5
  const auto much_wider = drawnWithFaceWidth(cell + 3);     // by -1.5, of which -0.5
  const auto half_narrower = drawnWithFaceWidth(cell - 1);  // by +0.5
  // Only the fraction counts: -1.5 loses its whole pixel and becomes -0.5, the same as for a face
  // one pixel wider.
  EXPECT_EQ(much_wider, half_wider);
  // Shifts of -0.5 and +0.5 are a whole pixel apart, so the bitmap is the same and only the offset
  // differs.
  EXPECT_EQ(half_narrower.first, half_wider.first + 1);
  EXPECT_EQ(half_narrower.second, half_wider.second);
  atlas->deinit(heapAllocator());
}

TEST_F(GridGlyphs, CellWidthsAreSeparateEntriesAndAHitDrawsNothing) {
  RenderOptions wide = options();
  // The other options leave the width unset, which the cache counts as 1.
  wide.cell_width = 2;
  const auto one = grid_->renderGlyph(heapAllocator(), mono, glyphOf(U'A'), options());
  const auto two = grid_->renderGlyph(heapAllocator(), mono, glyphOf(U'A'), wide);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(grid_->glyphs().size(), 2u);
  // Both are drawn, each into its own place, although the outline is the same.
  EXPECT_NE(one->glyph.atlas_x, two->glyph.atlas_x);
  const std::uint64_t modified = grid_->grayscaleAtlas().modified();
  EXPECT_EQ(grid_->renderGlyph(heapAllocator(), mono, glyphOf(U'A'), wide)->glyph, two->glyph);
  EXPECT_EQ(grid_->grayscaleAtlas().modified(), modified);
  EXPECT_EQ(grid_->glyphs().size(), 2u);
}

TEST_F(GridGlyphs, ASpaceIsTheEmptyGlyphAndLeavesTheAtlasAlone) {
  const std::uint64_t modified = grid_->grayscaleAtlas().modified();
  const auto space = grid_->renderGlyph(heapAllocator(), mono, glyphOf(U' '), options());
  ASSERT_TRUE(space);
  // With no ink there is no bitmap, and so no room is taken in the atlas.
  EXPECT_EQ(space->glyph, Glyph{});
  EXPECT_EQ(grid_->grayscaleAtlas().modified(), modified);
}

TEST_F(GridGlyphs, AFullAtlasDoublesOnceAndKeepsEveryGlyphWhereItWas) {
  // Glyphs this large fill the first atlas before the printable characters run out; the assertion
  // in the loop stops the test if they do not.
  open(120);
  std::vector<std::pair<CachedGlyph, std::vector<std::uint8_t>>> drawn;
  // Starts after the space, whose empty bitmap would fail the ink check at the end. The glyph that
  // makes the atlas grow is the last one drawn.
  for (char32_t c = U'!'; grid_->grayscaleAtlas().resized() == 0; ++c) {
    ASSERT_LE(c, U'~');
    const auto glyph = grid_->renderGlyph(heapAllocator(), mono, glyphOf(c), options());
    ASSERT_TRUE(glyph);
    drawn.emplace_back(*glyph, pixelsOf(grid_->grayscaleAtlas(), glyph->glyph));
  }
  EXPECT_EQ(grid_->grayscaleAtlas().size(), 2 * SharedGrid::atlas_size);
  EXPECT_EQ(grid_->grayscaleAtlas().resized(), 1u);
  for (const auto& [glyph, pixels] : drawn) {
    // Doubling the side changes where each row begins in memory, so the pixels match only if they
    // were moved row by row to the same coordinates.
    EXPECT_EQ(pixelsOf(grid_->grayscaleAtlas(), glyph.glyph), pixels);
    EXPECT_TRUE(inkOf(grid_->grayscaleAtlas(), glyph.glyph));
  }
}

TEST_F(GridGlyphs, AtTheLargestSideAFullAtlasFailsAndKeepsNoEntry) {
  Atlas& atlas = grid_->grayscaleAtlas();
  // The grid's own atlas is swapped for one already at the limit, so `atlas` still refers to the
  // one renderGlyph uses.
  atlas.deinit(heapAllocator());
  atlas = *Atlas::init(heapAllocator(), SharedGrid::max_atlas_size, Atlas::Format::grayscale);
  // Takes nearly the whole atlas, leaving strips too thin for the letter.
  ASSERT_TRUE(atlas.reserve(heapAllocator(), SharedGrid::max_atlas_size - 2, SharedGrid::max_atlas_size - 3));
  EXPECT_EQ(grid_->renderGlyph(heapAllocator(), mono, glyphOf(U'A'), options()).error(), Error::AtlasFull);
  EXPECT_EQ(atlas.size(), SharedGrid::max_atlas_size);
  EXPECT_EQ(grid_->glyphs().size(), 0u);
}

TEST_F(GridGlyphs, AGrowthWithoutMemoryFailsAndKeepsNoEntry) {
  open(120);
  // Glyph bitmaps are had; a bigger atlas is not.
  struct NoBigBlocks final : testing::CountingAllocator {
    void* allocate(std::size_t size, std::size_t alignment) noexcept override {
      // The limit is 512 * 512 = 262144 bytes. Doubling the grayscale atlas takes 1024 * 1024 =
      // 1048576 and is refused, while the small blocks for single glyphs pass.
      return size >= std::size_t(SharedGrid::atlas_size) * SharedGrid::atlas_size
                 ? nullptr
                 : CountingAllocator::allocate(size, alignment);
    }
  } failing;
  // Starts out as a success, which lets the loop run its first round.
  Result<CachedGlyph> glyph;
  std::size_t drawn = 0;
  for (char32_t c = U'!'; glyph && c <= U'~'; ++c) {
    glyph = grid_->renderGlyph(failing, mono, glyphOf(c), options());
    drawn += glyph ? 1 : 0;
  }
  ASSERT_FALSE(glyph);
  EXPECT_EQ(glyph.error(), Error::OutOfMemory);
  EXPECT_EQ(grid_->grayscaleAtlas().size(), SharedGrid::atlas_size);
  // One entry for each success, so the glyph that failed has left none.
  EXPECT_EQ(grid_->glyphs().size(), drawn);
}

TEST_F(GridGlyphs, ThreadsMissingOneKeyMakeOneEntry) {
  // Each result starts as an error, so a thread that stored nothing cannot pass unnoticed.
  std::vector<Result<CachedGlyph>> results(4, fail(Error::OutOfMemory));
  std::vector<std::thread> threads;
  for (auto& result : results) {
    threads.emplace_back([&] { result = grid_->renderGlyph(heapAllocator(), mono, glyphOf(U'g'), options()); });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& result : results) EXPECT_EQ(result->glyph, results[0]->glyph);
  // The threads that lose the race find the winner's entry when they search again under the write
  // lock.
  EXPECT_EQ(grid_->glyphs().size(), 1u);
}

TEST_F(GridGlyphs, AFaceThatFailsToLoadKeepsNoEntry) {
  // The emoji face was added deferred, so it is created during the first renderGlyph, and the
  // failure happens there.
  system_->failNextFaceCreation();
  EXPECT_FALSE(grid_->renderGlyph(heapAllocator(), emoji, 5, options()));
  EXPECT_EQ(grid_->glyphs().size(), 0u);
  // Works only because the failed try removed its placeholder, which would otherwise be returned
  // as a cached glyph.
  EXPECT_TRUE(grid_->renderGlyph(heapAllocator(), emoji, 5, options()));
  EXPECT_EQ(grid_->glyphs().size(), 1u);
}

TEST_F(GridGlyphs, ThickeningWidensTheBitmapByAPixelOnEachSide) {
  RenderOptions thick = options();
  thick.thicken = true;
  for (char32_t c : {U'A', U'g', U'|'}) {
    const auto plain = grid_->renderGlyph(heapAllocator(), mono, glyphOf(c), options());
    const auto thickened = grid_->renderGlyph(heapAllocator(), mono, glyphOf(c), thick);
    ASSERT_TRUE(plain && thickened);
    EXPECT_EQ(thickened->glyph.width, plain->glyph.width + 2);
    EXPECT_EQ(thickened->glyph.height, plain->glyph.height + 2);
    EXPECT_EQ(thickened->glyph.offset_x, plain->glyph.offset_x - 1);
    // offset_y is the height of the bitmap's top edge, so a row added above raises it by one.
    EXPECT_EQ(thickened->glyph.offset_y, plain->glyph.offset_y + 1);
  }
}

TEST_F(GridGlyphs, AColourEmojiFillsTwoCellsCentredWhateverWasAsked) {
  // A wide cell, as the emoji's is, asking to be stretched into one cell.
  RenderOptions wide = options();
  // These requests all go against the emoji constraint, which replaces the whole constraint for a
  // colour glyph.
  wide.cell_width = 2;
  wide.constraint_width = 2;
  wide.constraint.size = Constraint::Size::stretch;
  wide.constraint.align_horizontal = Constraint::Align::start;
  wide.constraint.max_constraint_width = 1;
  const auto smile = grid_->renderCodepoint(heapAllocator(), 0x1F600, Presentation::emoji, wide);
  ASSERT_TRUE(smile && *smile);
  const CachedGlyph& glyph = **smile;
  EXPECT_TRUE(glyph.color);
  EXPECT_EQ(grid_->glyphs().size(), 1u);
  // As large as two cells less 2.5 % of the face's width each side hold it,
  // keeping its shape; centred across both cells.
  const double width = 2 * metrics_.face_width - 0.05 * metrics_.face_width;
  EXPECT_LE(glyph.glyph.width, width + 1);
  EXPECT_LE(glyph.glyph.height, metrics_.face_height + 1);
  // With its shape kept, the glyph reaches one of the two limits and may fall short of the other.
  EXPECT_TRUE(std::abs(glyph.glyph.width - width) <= 1 || std::abs(glyph.glyph.height - metrics_.face_height) <= 1);
  // The middle of two cells is one cell width from the left edge.
  EXPECT_NEAR(glyph.glyph.offset_x + glyph.glyph.width / 2.0, metrics_.cell_width, 1.0);
  const auto ink = inkOf(grid_->colorAtlas(), glyph.glyph);
  ASSERT_TRUE(ink);
  EXPECT_NEAR((ink->left + ink->right) / 2.0, metrics_.cell_width, 1.5);
  // Emoji are not grey: some pixel has unequal colour channels.
  const auto pixels = pixelsOf(grid_->colorAtlas(), glyph.glyph);
  bool coloured = false;
  // Pixels are four bytes, blue, green, red and alpha, so this compares blue with red.
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) coloured |= pixels[i] != pixels[i + 2];
  EXPECT_TRUE(coloured);
}

// The fixture's layered glyph: a red square under a blue one of the same
// box.
TEST(GridColorLayers, LayersArePaintedInOrderInTheirPaletteColours) {
  auto system = testing::makeFontSystem();
  const DesiredSize size{.points = 20, .xdpi = 72, .ydpi = 72};
  auto font = platform::fonts::Font::open(*system, testing::fixtureFont("colr"), 0, size.pixels());
  ASSERT_TRUE(font);
  auto face = Face::initFromFont(std::move(*font), size);
  ASSERT_TRUE(face);
  RenderOptions options;
  options.metrics = Metrics::calc(face->getMetrics());
  Collection collection(heapAllocator(), Collection::LoadOptions{.size = size});
  ASSERT_TRUE(collection.addFace(std::move(*face), {}));
  SharedGrid grid;
  ASSERT_TRUE(grid.init(heapAllocator(), std::move(collection), {}, options.metrics));
  // The collection's only face has the same index as the text face elsewhere.
  const auto layered = grid.renderGlyph(heapAllocator(), mono, 75, options);
  ASSERT_TRUE(layered);
  EXPECT_TRUE(layered->color);
  const auto pixels = pixelsOf(grid.colorAtlas(), layered->glyph);
  const Glyph& glyph = layered->glyph;
  // Half the rows down and half a row across, in bytes: for a 20 by 20 bitmap (10 * 20 + 10) * 4 =
  // 840.
  const auto middle = std::ptrdiff_t((glyph.height / 2 * glyph.width + glyph.width / 2) * 4);
  // In blue, green, red, alpha order this is opaque blue, the layer painted last.
  EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin() + middle, pixels.begin() + middle + 4),
            (std::vector<std::uint8_t>{255, 0, 0, 255}));
  // Red never exceeds blue, so the lower square does not show at the edges either.
  for (std::size_t i = 0; i < pixels.size(); i += 4) EXPECT_LE(pixels[i + 2], pixels[i]);
  grid.deinit(heapAllocator());
}

}  // namespace
}  // namespace nimbrel::font
