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
  std::size_t inked = 0;
  for (const std::uint8_t byte : f.atlas.pixels()) inked += byte == 255;
  EXPECT_EQ(inked, 200u);
  for (std::uint32_t y = 0; y < 20; ++y) {
    EXPECT_EQ(f.atlas.pixels()[(glyph.atlas_y + y) * 64 + glyph.atlas_x], 255);
    EXPECT_EQ(f.atlas.pixels()[(glyph.atlas_y + y) * 64 + glyph.atlas_x + 9], 255);
  }
}

TEST(SpriteFace, WideGlyphsAreDrawnAcrossTheirSpan) {
  for (const auto& [span, width] : {std::pair{std::uint8_t(2), 20u}, {std::uint8_t(3), 30u}, {std::uint8_t(0), 10u}}) {
    AtlasFixture f;
    EXPECT_EQ(renderGlyph(f.allocator, f.atlas, cursor_rect, cellMetrics(10, 20), span).value().width, width);
  }
}

Result<void> reachIntoLeftPadding(std::uint32_t, Canvas& canvas, std::uint32_t, std::uint32_t height,
                                  Metrics) noexcept {
  canvas.fill(-3, 2, 1, height);
  return {};
}

TEST(SpriteFace, InkInThePaddingGivesANegativeOffset) {
  AtlasFixture f;
  const Glyph glyph = renderWith(f.allocator, f.atlas, reachIntoLeftPadding, 0, cellMetrics(10, 20), 1).value();
  EXPECT_EQ(glyph.offset_x, -2);
  EXPECT_EQ(glyph.width, 3u);
  EXPECT_EQ(glyph.height, 18u);
  EXPECT_EQ(glyph.offset_y, 18);
}

TEST(SpriteFace, ValuesThatAreNoSpritesAndBlankSpritesAreEmpty) {
  for (const std::uint32_t codepoint : {0x41u, 0xE0C0u, 0xE0D3u, 0x1FBB0u, 0x1FBBCu, 0x20000Bu}) {
    AtlasFixture f;
    EXPECT_EQ(renderGlyph(f.allocator, f.atlas, codepoint, cellMetrics(10, 20)).value(), Glyph{}) << codepoint;
    EXPECT_EQ(f.atlas.modified(), 0u);
  }
  {
    AtlasFixture f;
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

TEST(SpriteFace, AZeroCellIsInvalid) {
  AtlasFixture f;
  EXPECT_EQ(renderGlyph(f.allocator, f.atlas, cursor_rect, cellMetrics(0, 20)).error(), Error::InvalidWidth);
  EXPECT_EQ(renderGlyph(f.allocator, f.atlas, cursor_rect, cellMetrics(10, 0)).error(), Error::InvalidHeight);
}

Result<void> failHalfway(std::uint32_t, Canvas& canvas, std::uint32_t, std::uint32_t, Metrics) noexcept {
  canvas.fill(0, 0, 4, 4);
  return std::unexpected(Error::PathNotClosed);
}

TEST(SpriteFace, FailuresLeaveNothingInTheAtlasAndFreeTheCanvas) {
  {
    AtlasFixture f;
    const std::size_t before = f.allocator.live_bytes;
    EXPECT_EQ(renderWith(f.allocator, f.atlas, failHalfway, 0, cellMetrics(10, 20), 1).error(), Error::PathNotClosed);
    EXPECT_EQ(f.allocator.live_bytes, before);
    EXPECT_EQ(f.atlas.modified(), 0u);
    for (const std::uint8_t byte : f.atlas.pixels()) ASSERT_EQ(byte, 0);
  }
  {
    AtlasFixture f(16);
    const std::size_t before = f.allocator.live_bytes;
    EXPECT_EQ(renderGlyph(f.allocator, f.atlas, cursor_rect, cellMetrics(10, 20)).error(), Error::AtlasFull);
    EXPECT_EQ(f.allocator.live_bytes, before);
    EXPECT_EQ(f.atlas.modified(), 0u);
  }
}

TEST(SpriteFace, EveryRoutineFreesWhatItTakesWhenMemoryRunsOut) {
  const std::uint32_t codepoints[] = {0x256D, 0x2571, std::uint32_t(Sprite::underline_dotted),
                                      std::uint32_t(Sprite::underline_curly), 0x253C,
                                      0x1FB3C, 0x1FB68, 0x1FB98, 0x1FB9A, 0x1FB9C, 0x1FBAE, 0x1FBBD, 0x1FBDF};
  for (const std::uint32_t codepoint : codepoints) {
    for (std::size_t fail_at = 1; fail_at < 10; ++fail_at) {
      FailingAllocator allocator(fail_at);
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
  Metrics huge = cellMetrics(10, 20, 1u << 31);
  huge.underline_position = huge.underline_thickness = huge.strikethrough_position = 1u << 31;
  huge.strikethrough_thickness = huge.overline_thickness = huge.cursor_thickness = 1u << 31;
  huge.overline_position = std::numeric_limits<std::int32_t>::min();
  std::vector<std::uint32_t> codepoints;
  for (std::uint32_t c = 0x2500; c < 0x2580; ++c) codepoints.push_back(c);
  for (std::uint32_t c = 0x200000; c <= 0x20000A; ++c) codepoints.push_back(c);
  for (const std::uint32_t c : {0x1FBAFu, 0x1CC1Bu, 0x1CC1Du, 0x1CE16u, 0x1CE19u}) codepoints.push_back(c);
  for (std::uint32_t c = 0x1FB00; c <= 0x1FBAE; ++c) codepoints.push_back(c);
  for (const std::uint32_t c : {0x2580u, 0x2599u, 0x28FFu, 0x1CC2Fu, 0x1CD00u, 0x1CE8Fu, 0x1CEAFu, 0x1FBBDu,
                                0x1FBBFu, 0x1FBCEu, 0x1FBD8u}) {
    codepoints.push_back(c);
  }
  for (const std::uint32_t codepoint : codepoints) {
    AtlasFixture f;
    const Result<Glyph> glyph = renderGlyph(f.allocator, f.atlas, codepoint, huge);
    if (!glyph) continue;  // a stroke may refuse such a width
    EXPECT_LE(glyph->width, 14u) << std::hex << codepoint;
    EXPECT_LE(glyph->height, 30u) << std::hex << codepoint;
  }
}

}  // namespace
}  // namespace nimbrel::font::sprite
