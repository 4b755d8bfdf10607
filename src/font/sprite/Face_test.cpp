/*
 * Tests rendering from code point to atlas bytes: sizes and offsets, empty results, errors, memory
 * failures and extreme metrics. The tests go through renderGlyph for real sprites, and through
 * renderWith with small drawing functions where they need exact ink or a failure at a known point.
 * The atlas's modified count tells whether a glyph reached it, and the allocators' live_bytes
 * tells whether temporary memory was returned. The sweeps over curved sprites share one list,
 * built by curvedCodepoints.
 */
#include "font/sprite/Face.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "font/sprite/TestCanvas.h"
#include "support/TestAllocators.h"

namespace nimbrel::font::sprite {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;

using spritetest::cellMetrics;

constexpr std::uint32_t cursor_rect = std::uint32_t(Sprite::cursor_rect);

// An atlas with the allocator that backs it. The allocator is declared first because the atlas is
// initialised from it, and the destructor body releases the atlas while the allocator still
// exists.
struct AtlasFixture {
  explicit AtlasFixture(std::uint32_t size = 64)
      : atlas(Atlas::init(allocator, size, Atlas::Format::grayscale).value()) {}
  ~AtlasFixture() { atlas.deinit(allocator); }
  CountingAllocator allocator;
  Atlas atlas;
};

TEST(SpriteFace, AFullCellGlyphTrimsToTheCellAndIsCopied) {
  AtlasFixture f;
  const Glyph glyph = renderGlyph(f.allocator, f.atlas, cursor_rect, cellMetrics(10, 20)).value();
  EXPECT_EQ(glyph.width, 10u);
  EXPECT_EQ(glyph.height, 20u);
  EXPECT_EQ(glyph.offset_x, 0);
  EXPECT_EQ(glyph.offset_y, 20);
  EXPECT_EQ(f.atlas.modified(), 1u);
  // 10 by 20 makes 200 full bytes in the entire atlas. Together with the checks of the first and
  // last column in each row, this catches a copy that uses the wrong row length.
  std::size_t inked = 0;
  for (const std::uint8_t byte : f.atlas.pixels()) inked += byte == 255;
  EXPECT_EQ(inked, 200u);
  for (std::uint32_t y = 0; y < 20; ++y) {
    EXPECT_EQ(f.atlas.pixels()[(glyph.atlas_y + y) * 64 + glyph.atlas_x], 255);
    EXPECT_EQ(f.atlas.pixels()[(glyph.atlas_y + y) * 64 + glyph.atlas_x + 9], 255);
  }
}

TEST(SpriteFace, WideGlyphsAreDrawnAcrossTheirSpan) {
  // Span 0 is not 2 or 3 and so counts as one cell, 10 wide.
  for (const auto& [span, width] : {std::pair{std::uint8_t(2), 20u}, {std::uint8_t(3), 30u}, {std::uint8_t(0), 10u}}) {
    AtlasFixture f;
    EXPECT_EQ(renderGlyph(f.allocator, f.atlas, cursor_rect, cellMetrics(10, 20), span).value().width, width);
  }
}

// Fills from three pixels left of the cell to one pixel inside it, and from row 2 to the bottom.
Result<void> reachIntoLeftPadding(std::uint32_t, Canvas& canvas, std::uint32_t, std::uint32_t height,
                                  Metrics) noexcept {
  canvas.fill(-3, 2, 1, height);
  return {};
}

TEST(SpriteFace, InkInThePaddingGivesANegativeOffset) {
  AtlasFixture f;
  // The ink begins at -2 rather than -3 because the canvas ends there, which leaves columns -2 to
  // 0, three in all. Rows 2 to 19 make 18, and their top is 18 above the cell's bottom.
  const Glyph glyph = renderWith(f.allocator, f.atlas, reachIntoLeftPadding, 0, cellMetrics(10, 20), 1).value();
  EXPECT_EQ(glyph.offset_x, -2);
  EXPECT_EQ(glyph.width, 3u);
  EXPECT_EQ(glyph.height, 18u);
  EXPECT_EQ(glyph.offset_y, 18);
}

TEST(SpriteFace, ValuesThatAreNoSpritesAndBlankSpritesAreEmpty) {
  // 0xE0C0 and 0xE0D3 lie in gaps between powerline sprites, 0x1FBB0 and 0x1FBBC at the two ends
  // of a gap among the legacy ones, and 0x20000B follows the last special sprite.
  for (const std::uint32_t codepoint : {0x41u, 0xE0C0u, 0xE0D3u, 0x1FBB0u, 0x1FBBCu, 0x20000Bu}) {
    AtlasFixture f;
    EXPECT_EQ(renderGlyph(f.allocator, f.atlas, codepoint, cellMetrics(10, 20)).value(), Glyph{}) << codepoint;
    EXPECT_EQ(f.atlas.modified(), 0u);
  }
  {
    AtlasFixture f;
    // This value lies inside a sprite range, yet no ink remains after trimming. The region is then
    // empty and the atlas must not be marked as modified.
    const Glyph blank = renderGlyph(f.allocator, f.atlas, 0x1FB93, cellMetrics(10, 20)).value();
    EXPECT_EQ(blank.width, 0u);
    EXPECT_EQ(blank.height, 0u);
    EXPECT_EQ(f.atlas.modified(), 0u);
  }
  AtlasFixture f;
  Metrics hollow = cellMetrics(10, 20);
  hollow.cursor_thickness = 0;  // clears the whole cell
  EXPECT_EQ(renderGlyph(f.allocator, f.atlas, std::uint32_t(Sprite::cursor_hollow_rect), hollow).value().width, 0u);
  EXPECT_EQ(f.atlas.modified(), 0u);
}

// A width of 0 passes the overflow check in renderWith, which refuses only products above
// UINT32_MAX, so these errors come from a later step.
TEST(SpriteFace, AZeroCellIsInvalid) {
  AtlasFixture f;
  EXPECT_EQ(renderGlyph(f.allocator, f.atlas, cursor_rect, cellMetrics(0, 20)).error(), Error::InvalidWidth);
  EXPECT_EQ(renderGlyph(f.allocator, f.atlas, cursor_rect, cellMetrics(10, 0)).error(), Error::InvalidHeight);
}

// Inks part of the canvas before failing, so that a copy made in spite of the error would show in
// the atlas.
Result<void> failHalfway(std::uint32_t, Canvas& canvas, std::uint32_t, std::uint32_t, Metrics) noexcept {
  canvas.fill(0, 0, 4, 4);
  return std::unexpected(Error::PathNotClosed);
}

TEST(SpriteFace, FailuresLeaveNothingInTheAtlasAndFreeTheCanvas) {
  {
    AtlasFixture f;
    // Taken after the fixture has made its atlas, so an equal count afterwards means that the
    // canvas was released.
    const std::size_t before = f.allocator.live_bytes;
    EXPECT_EQ(renderWith(f.allocator, f.atlas, failHalfway, 0, cellMetrics(10, 20), 1).error(), Error::PathNotClosed);
    EXPECT_EQ(f.allocator.live_bytes, before);
    EXPECT_EQ(f.atlas.modified(), 0u);
    for (const std::uint8_t byte : f.atlas.pixels()) ASSERT_EQ(byte, 0);
  }
  {
    // A glyph 20 high cannot fit into 16 rows. This error comes after the canvas was allocated and
    // drawn, so it tests the release on the late exit.
    AtlasFixture f(16);
    const std::size_t before = f.allocator.live_bytes;
    EXPECT_EQ(renderGlyph(f.allocator, f.atlas, cursor_rect, cellMetrics(10, 20)).error(), Error::AtlasFull);
    EXPECT_EQ(f.allocator.live_bytes, before);
    EXPECT_EQ(f.atlas.modified(), 0u);
  }
}

// The result is ignored, since a drawing may fail or go on without one of its lines; what counts
// is that no memory is left over.
TEST(SpriteFace, EveryRoutineFreesWhatItTakesWhenMemoryRunsOut) {
  const std::uint32_t codepoints[] = {0x256D, 0x2571, std::uint32_t(Sprite::underline_dotted),
                                      std::uint32_t(Sprite::underline_curly), 0x253C,
                                      0x1FB3C, 0x1FB68, 0x1FB98, 0x1FB9A, 0x1FB9C, 0x1FBAE, 0x1FBBD, 0x1FBDF,
                                      0xF5EE, 0xF5EF, 0xF5E6, 0xE0B1, 0xE0B5, 0xE0B6, 0xE0B7, 0xE0D4,
                                      0x25E2, 0x25F8, 0x1FBE0, 0x1FBEC, 0x1CE00, 0x1CC30, 0x1CE0B};
  for (const std::uint32_t codepoint : codepoints) {
    for (std::size_t fail_at = 1; fail_at < 10; ++fail_at) {
      FailingAllocator allocator(fail_at);
      // The atlas is made and released with the heap allocator, so the requests counted by the
      // failing one come from renderGlyph alone.
      Atlas atlas = Atlas::init(heapAllocator(), 64, Atlas::Format::grayscale).value();
      (void)renderGlyph(allocator, atlas, codepoint, cellMetrics(10, 20));
      atlas.deinit(heapAllocator());
      EXPECT_EQ(allocator.live_bytes, 0u) << std::hex << codepoint << " failing at " << fail_at;
    }
  }
}

// Metrics adjusted to 2^31 pixels: every shape is cut to the canvas, and
// nothing wraps into a small shape or hangs on a huge one.
TEST(SpriteFace, HugeMetricsStayOnTheCanvas) {
  // 2^31 is the first value that no longer fits a signed 32-bit integer, and doubling it wraps to
  // 0 in 32 unsigned bits. The overline position takes the opposite extreme, the lowest signed
  // value.
  Metrics huge = cellMetrics(10, 20, 1u << 31);
  huge.underline_position = huge.underline_thickness = huge.strikethrough_position = 1u << 31;
  huge.strikethrough_thickness = huge.overline_thickness = huge.cursor_thickness = 1u << 31;
  huge.overline_position = std::numeric_limits<std::int32_t>::min();
  std::vector<std::uint32_t> codepoints;
  for (std::uint32_t c = 0x2500; c < 0x2580; ++c) codepoints.push_back(c);
  for (std::uint32_t c = 0x200000; c <= 0x20000A; ++c) codepoints.push_back(c);
  for (const std::uint32_t c : {0x1FBAFu, 0x1CC1Bu, 0x1CC1Du, 0x1CE16u, 0x1CE19u}) codepoints.push_back(c);
  for (std::uint32_t c = 0x1FB00; c <= 0x1FBAE; ++c) codepoints.push_back(c);
  for (std::uint32_t c = 0xF5D0; c <= 0xF60D; ++c) codepoints.push_back(c);
  // Runs across the gaps as well; values there give an empty glyph, which meets the bounds below.
  for (std::uint32_t c = 0xE0B0; c <= 0xE0D4; ++c) codepoints.push_back(c);
  for (std::uint32_t c = 0x1FBE0; c <= 0x1FBEF; ++c) codepoints.push_back(c);
  for (std::uint32_t c = 0x1CC30; c <= 0x1CC3F; ++c) codepoints.push_back(c);
  for (const std::uint32_t c : {0x2580u, 0x2599u, 0x28FFu, 0x1CC2Fu, 0x1CD00u, 0x1CE8Fu, 0x1CEAFu, 0x1FBBDu, 0x1FBBFu,
                                0x1FBCEu, 0x1FBD8u, 0x25E2u, 0x25F8u, 0x25FFu, 0x1CE00u, 0x1CE01u, 0x1CE0Bu, 0x1CE0Cu}) {
    codepoints.push_back(c);
  }
  for (const std::uint32_t codepoint : codepoints) {
    AtlasFixture f;
    const Result<Glyph> glyph = renderGlyph(f.allocator, f.atlas, codepoint, huge);
    if (!glyph) continue;  // a stroke may refuse such a width
    // The limits are the 10 by 20 cell plus 4 columns and 10 rows of padding in total.
    EXPECT_LE(glyph->width, 14u) << std::hex << codepoint;
    EXPECT_LE(glyph->height, 30u) << std::hex << codepoint;
  }
}

// The code points whose routines draw with paths, fills and strokes.
std::vector<std::uint32_t> curvedCodepoints() {
  std::vector<std::uint32_t> codepoints;
  // Rounded box corners and diagonals, triangles, powerline, branch
  // drawing, and the legacy-computing circles and arcs.
  constexpr std::pair<std::uint32_t, std::uint32_t> ranges[] = {
      {0x256D, 0x2573}, {0x25E0, 0x25FF}, {0xE0B0, 0xE0D4}, {0xF5D0, 0xF60D},
      {0x1CC30, 0x1CC3F}, {0x1CE00, 0x1CE0C}, {0x1FBE0, 0x1FBEF},
  };
  for (const auto& [first, last] : ranges) {
    for (std::uint32_t c = first; c <= last; ++c) {
      const std::optional<DrawFunction> f = drawFunction(c);
      // The ranges span gaps, such as 0x25E6 to 0x25F7, and those values are dropped here. Left
      // in, they would render empty and fail the test that expects ink.
      if (f && routine(*f) != nullptr) codepoints.push_back(c);
    }
  }
  return codepoints;
}

// A routine that fails partway leaves nothing in the atlas; the ones that
// go on past a failing circle still give a glyph.
TEST(SpriteFace, RunningOutOfMemoryMidGlyphLeavesTheAtlasUntouched) {
  for (const std::uint32_t codepoint : curvedCodepoints()) {
    // Has no upper bound: the failing request moves on by one each round, until a round ends in
    // which none failed. By then each request of the drawing has failed once, however many it
    // makes.
    for (std::size_t fail_at = 1;; ++fail_at) {
      FailingAllocator allocator(fail_at);
      Atlas atlas = Atlas::init(heapAllocator(), 64, Atlas::Format::grayscale).value();
      const Result<Glyph> glyph = renderGlyph(allocator, atlas, codepoint, cellMetrics(10, 20, 2));
      // A glyph is acceptable even after a failed request, so the error and the atlas are checked
      // only when there is none.
      if (!glyph) {
        EXPECT_EQ(glyph.error(), Error::OutOfMemory) << std::hex << codepoint;
        EXPECT_EQ(atlas.modified(), 0u) << std::hex << codepoint;
      }
      atlas.deinit(heapAllocator());
      EXPECT_EQ(allocator.live_bytes, 0u) << std::hex << codepoint << " failing at " << fail_at;
      if (!allocator.failed()) break;
    }
  }
}

void expectRenders(const std::vector<std::uint32_t>& codepoints, std::uint32_t w, std::uint32_t h, std::uint32_t t) {
  for (const std::uint32_t codepoint : codepoints) {
    // The largest cell used is 24 by 48, whose limits below are 38 and 74, so a 64-pixel atlas
    // could be too small.
    AtlasFixture f(128);
    const Result<Glyph> glyph = renderGlyph(f.allocator, f.atlas, codepoint, cellMetrics(w, h, t));
    // A failed assertion leaves just this helper; the calling test carries on with its next size.
    ASSERT_TRUE(glyph.has_value()) << std::hex << codepoint << std::dec << " " << w << "x" << h << " t " << t;
    // Half the cell for padding on both sides, plus 2 so that tiny cells have room: a width of 1
    // allows 3.
    EXPECT_LE(glyph->width, w + w / 2 + 2);
    EXPECT_LE(glyph->height, h + h / 2 + 2);
  }
}

// Small cells, odd cells, and thicknesses from none to far past the cell.
TEST(SpriteFace, CurvedSpritesRenderAtEveryCellSize) {
  const std::vector<std::uint32_t> codepoints = curvedCodepoints();
  for (const std::uint32_t w : {1u, 2u, 3u, 5u, 11u, 24u}) {
    for (const std::uint32_t h : {1u, 2u, 4u, 15u, 21u, 48u}) expectRenders(codepoints, w, h, 1);
  }
  // Three sizes are enough for the other thicknesses. 0 tests strokes without a width, and 10000
  // is far wider than the largest cell.
  for (const auto& [w, h] : {std::pair{1u, 1u}, {7u, 15u}, {24u, 48u}}) {
    for (const std::uint32_t t : {0u, 3u, 10000u}) expectRenders(codepoints, w, h, t);
  }
}

TEST(SpriteFace, CurvedSpritesLeaveInkAtUsualCellSizes) {
  // Only ordinary sizes are required to show ink. At sizes such as 1 by 1 the test above asks for
  // a successful result and no more.
  for (const auto& [w, h] : {std::pair{7u, 15u}, {10u, 20u}, {11u, 21u}, {20u, 40u}}) {
    for (const std::uint32_t codepoint : curvedCodepoints()) {
      AtlasFixture f(128);
      const Glyph glyph = renderGlyph(f.allocator, f.atlas, codepoint, cellMetrics(w, h, 1)).value();
      // The product is zero if either side is, so one check covers both.
      EXPECT_GT(std::uint64_t(glyph.width) * glyph.height, 0u) << std::hex << codepoint << std::dec << " " << w;
    }
  }
}

}  // namespace
}  // namespace nimbrel::font::sprite
