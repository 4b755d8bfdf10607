/*
 * Checks a Context from outside: what its defaults draw, how it places gradients, when it dithers
 * and what it frees. The drawing tests paint a small surface and read its bytes back, while the
 * others inspect the path's nodes or the pattern that paint() returns. Each test declares its
 * surface before the context that borrows it, so the context is destroyed first.
 */
#include "font/sprite/raster/Context.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::raster {
namespace {

using testing::CountingAllocator;

struct OwnedSurface {
  Surface surface;
  explicit OwnedSurface(PixelFormat format, std::int32_t width = 8, std::int32_t height = 8)
      : surface(*Surface::init(heapAllocator(), format, width, height)) {}
  ~OwnedSurface() { surface.deinit(heapAllocator()); }
  // Reads a pixel of a four-byte format from rows that follow each other without padding. The
  // lowest byte comes first, so for argb the alpha ends up in the top eight bits on any host.
  std::uint32_t word(std::int32_t x, std::int32_t y) const {
    const std::uint8_t* p = &surface.bytes()[std::size_t(4 * (y * surface.width() + x))];
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
  }
};

// A failed ASSERT in here returns from this helper only; the calling test carries on with whatever
// path was built.
void square(Context& context, double x0, double y0, double x1, double y1) {
  ASSERT_TRUE(context.moveTo(x0, y0));
  ASSERT_TRUE(context.path.lineTo(context.allocator, x1, y0));
  ASSERT_TRUE(context.path.lineTo(context.allocator, x1, y1));
  ASSERT_TRUE(context.path.lineTo(context.allocator, x0, y1));
  ASSERT_TRUE(context.path.close(context.allocator));
}

// Opaque black, anti-aliased, composited over what is there: a half-covered
// pixel over white turns opaque grey, not half-transparent black.
TEST(RasterContext, DefaultsFillOpaqueBlackAntiAliasedOver) {
  OwnedSurface target(PixelFormat::argb);
  // Over a cleared surface the edge pixel would keep a partial alpha; an opaque background is what
  // lets the test tell compositing from plain overwriting.
  for (std::int32_t y = 0; y < 8; ++y) target.surface.fillSpan(0, y, 8, {0xFFFFFFFFu, PixelFormat::argb});
  Context context(heapAllocator(), target.surface);
  // The left edge at 1.5 cuts pixel column 1 in half, so black over white leaves about 255 / 2
  // there. Columns 2 to 5 are fully covered and column 0 is not touched.
  square(context, 1.5, 1, 6, 6);
  ASSERT_TRUE(context.fill());
  EXPECT_EQ(target.word(3, 3), 0xFF000000u);
  const std::uint32_t edge = target.word(1, 3);
  EXPECT_EQ(edge >> 24, 0xFFu);
  EXPECT_NEAR(double(edge & 0xFF), 128, 12);
  EXPECT_EQ(target.word(0, 3), 0xFFFFFFFFu);
  EXPECT_EQ(context.path.nodes().size(), 6u) << "the path stays";
}

// Width 2 with butt ends by default: rows 4 and 5, x 0 to 9.
TEST(RasterContext, DefaultsStrokeTwoPixelsWideWithButtEnds) {
  OwnedSurface target(PixelFormat::alpha8, 12, 8);
  Context context(heapAllocator(), target.surface);
  ASSERT_TRUE(context.moveTo(0, 5));
  ASSERT_TRUE(context.path.lineTo(context.allocator, 10, 5));
  ASSERT_TRUE(context.stroke());
  for (std::int32_t y = 0; y < 8; ++y) {
    for (std::int32_t x = 0; x < 12; ++x) {
      // One byte per pixel, twelve to a row. Square ends would reach half the line width further,
      // to x = 11, and show up as coverage in column 10.
      EXPECT_EQ(target.surface.bytes()[std::size_t(y * 12 + x)], (y == 4 || y == 5) && x < 10 ? 255 : 0) << x << "," << y;
    }
  }
}

TEST(RasterContext, MoveToRepeatedIsOneNodeAndPaddingPlacesPoints) {
  OwnedSurface target(PixelFormat::alpha8);
  Context context(heapAllocator(), target.surface);
  context.path.transformation = {1, 0, 0, 1, 2, 5};
  // Only the path's own transformation moves the point, from (0, 0) to (2, 5). Setting the
  // context's as well shows that the shift is not applied twice.
  context.transformation = context.path.transformation;
  ASSERT_TRUE(context.moveTo(0, 0));
  ASSERT_TRUE(context.moveTo(0, 0));
  ASSERT_EQ(context.path.nodes().size(), 1u);
  EXPECT_EQ(context.path.nodes()[0].tag, PathTag::move_to);
  EXPECT_EQ(context.path.nodes()[0].points[0], (Point{2, 5}));
}

TEST(RasterContext, GradientSourceIsPlacedByTheInverse) {
  OwnedSurface target(PixelFormat::argb);
  Context context(heapAllocator(), target.surface);
  std::vector<GradientStop> stops{{{0, 0, 0, 1, ColorSpace::linear}, 0}, {{1, 1, 1, 1, ColorSpace::linear}, 1}};
  Gradient gradient = Gradient::linear({0, 0}, {10, 0}, stops);

  context.transformation = {2, 0, 0, 4, 6, 8};
  context.setSource(gradient);
  // The scales become 1/2 and 1/4 and the offsets -6/2 and -8/4. All of these are exact in binary,
  // so the comparison needs no margin.
  EXPECT_EQ(gradient.transform(), (Transformation{0.5, 0, 0, 0.25, -3, -2}));
  ASSERT_EQ(context.source.kind, Pattern::Kind::gradient);
  EXPECT_EQ(context.source.payload.gradient, &gradient);

  // Not invertible: neither the gradient nor the source changes.
  context.setSource(Pixel{0xFF00FF00u, PixelFormat::argb});
  context.transformation = {0, 0, 0, 4, 6, 8};
  // Starts from a shift of its own, so that a transform overwritten with anything else, even the
  // identity, would be noticed.
  Gradient untouched = Gradient::linear({0, 0}, {10, 0}, stops, {1, 0, 0, 1, 7, 7});
  context.setSource(untouched);
  EXPECT_EQ(untouched.transform(), (Transformation{1, 0, 0, 1, 7, 7}));
  EXPECT_EQ(context.source.kind, Pattern::Kind::pixel);

  // Any invertible map: the inverse undoes it.
  context.transformation = {0.6, -1.5, 2, 0.3, -4, 9};
  context.setSource(gradient);
  // The three points do not lie on one line, so an affine map that returns each of them to its
  // place is the identity everywhere, up to rounding.
  for (const Point p : {Point{0, 0}, Point{3, -2}, Point{-7, 11}}) {
    const Point back = gradient.transform().apply(context.transformation.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-12);
    EXPECT_NEAR(back.y, p.y, 1e-12);
  }
}

TEST(RasterContext, DitherFollowsTheSurfaceDepth) {
  struct Case {
    PixelFormat format;
    std::uint8_t depth;
  };
  const Case cases[] = {{PixelFormat::argb, 8}, {PixelFormat::alpha8, 8}, {PixelFormat::alpha4, 4},
                        {PixelFormat::alpha2, 2}, {PixelFormat::alpha1, 1}};
  for (const Case& c : cases) {
    OwnedSurface target(c.format);
    Context context(heapAllocator(), target.surface);
    EXPECT_EQ(context.paint().kind, Pattern::Kind::pixel) << "no dither by default";
    // The mode is changed after construction and without setting the source again, because paint()
    // reads it at the time of the call.
    context.dither = DitherMode::ordered;
    const Pattern paint = context.paint();
    ASSERT_EQ(paint.kind, Pattern::Kind::dither);
    EXPECT_EQ(paint.payload.dither.depth, c.depth);
    EXPECT_EQ(paint.payload.dither.kind, Dither::SourceKind::pixel);
    EXPECT_EQ(paint.payload.dither.mode, DitherMode::ordered);
    EXPECT_EQ(paint.payload.dither.source.pixel, context.source.payload.pixel);
  }
  OwnedSurface target(PixelFormat::alpha4);
  Context context(heapAllocator(), target.surface);
  context.dither = DitherMode::noise;
  // Depth 3 differs from the surface's 4, and the ordered mode from the context's noise, so
  // wrapping the source a second time would change the depth seen below.
  context.setSource(Dither::ofPixel({255, PixelFormat::alpha8}, DitherMode::ordered, 3));
  EXPECT_EQ(context.paint().payload.dither.depth, 3) << "an already dithered source stays";
}

TEST(RasterContext, DeinitFreesOnlyWhatThePathGrew) {
  OwnedSurface target(PixelFormat::alpha8);
  // The surface comes from the heap allocator, so these counters see the path's memory alone.
  CountingAllocator counting;
  {
    Context context(counting, target.surface);
    context.deinit();
    EXPECT_EQ(counting.frees, 0u);
  }
  {
    Context context(counting, target.surface);
    ASSERT_TRUE(context.moveTo(1, 1));
    context.deinit();
    EXPECT_EQ(counting.live_bytes, 0u);
    EXPECT_TRUE(context.path.nodes().empty());
  }
  // Both contexts were released by hand and then again by their destructors. Equal counts show
  // that the second release freed nothing.
  EXPECT_EQ(counting.allocations, counting.frees);
}

}  // namespace
}  // namespace nimbrel::raster
