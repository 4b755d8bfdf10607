/*
 * Checks the image operations pixel by pixel against the same drawing done by cairo. Fixture
 * images with fully clear, partly covered and opaque pixels go through our function and, by way of
 * cairoDrawn and paintImage, through the matching cairo operators; expectAlike then compares size,
 * format and the largest channel difference. Input that must be refused and the stretching of
 * unequal images are checked directly, without cairo.
 */
#include "ui/kit/ImageOperations.h"

#include <cairo.h>

#include <QtGui/QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// cairo, an independent compositor, draws the same operations; ours must
// agree with it within 2 per channel.

namespace {

using vorlix::ui::BlendMode;
using vorlix::ui::composited;
using vorlix::ui::gradientFilled;
using vorlix::ui::tinted;

// The fixtures, the cairo canvas and the comparison loop share this size. Thirty rows are enough
// for all eight stripes of four rows, the last one cut to two.
constexpr int width = 40;
constexpr int height = 30;

// Adding 127 before the division rounds to the nearest value: 201 at alpha 128 is 25728 / 255,
// about 100.9, and gives 101. A component of 255 gives exactly alpha, so no result exceeds it, as
// the premultiplied format requires.
int premultiply(int component, int alpha) { return (component * alpha + 127) / 255; }

// A fixture with soft alpha: colours and coverage drawn from `pixel`.
QImage fixture(const std::function<QColor(int x, int y)>& pixel) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const QColor colour = pixel(x, y);
      const int alpha = colour.alpha();
      // For this format setPixel stores the value as it is given, so the components have to be
      // premultiplied here.
      image.setPixel(x, y, qRgba(premultiply(colour.red(), alpha), premultiply(colour.green(), alpha),
                                 premultiply(colour.blue(), alpha), alpha));
    }
  }
  return image;
}

// A disc whose edge fades out over a third of its radius, in warm colours.
QImage softDisc() {
  return fixture([](int x, int y) {
    // The distance is 0 at the centre (20, 15) and 1 at the radius of 15 pixels. Twelve pixels out
    // it is 0.8, which gives alpha 0.2 * 3 * 255 = 153; up to ten pixels out the product is at
    // least 255 and is clamped to opaque.
    const double distance = std::hypot(x - width / 2.0, y - height / 2.0) / (height / 2.0);
    const int alpha = std::clamp(static_cast<int>(std::lround((1.0 - distance) * 3 * 255)), 0, 255);
    return QColor(200 + x, 40 + 5 * y, 90, alpha);
  });
}

// Stripes of saturated and grey colours under an alpha ramp from left to
// right, fully transparent and fully opaque at the ends.
QImage stripes() {
  return fixture([](int x, int y) {
    static const std::vector<QColor> colours = {QColor(255, 0, 0),   QColor(20, 200, 60), QColor(30, 60, 250),
                                                QColor(128, 128, 128), QColor(250, 240, 10), QColor(0, 0, 0),
                                                QColor(255, 255, 255), QColor(140, 30, 220)};
    QColor colour = colours[static_cast<std::size_t>(y / 4) % colours.size()];
    // Alpha is 0 at x = 0, 127 at x = 16 and reaches 255 at x = 32, so the last eight columns are
    // opaque.
    colour.setAlpha(std::min(255, x * 255 / (width - 8)));
    return colour;
  });
}

// A diagonal of colours, opaque in its upper half and half covered below.
QImage diagonal() {
  return fixture([](int x, int y) {
    // The remainder keeps each component within 0 to 255; on this size only blue wraps, going back
    // to 0 where x + y is 64.
    return QColor((x * 6) % 256, (y * 8) % 256, ((x + y) * 4) % 256, y < height / 2 ? 255 : 128);
  });
}

// Lends an image's pixels to cairo without copying them. `pixels` is declared before `surface`
// because the surface is made over its memory, and the destructor drops the surface before that
// memory goes. Copying is off, since two copies would destroy one surface twice.
struct CairoImage {
  QImage pixels;
  cairo_surface_t* surface;
  explicit CairoImage(const QImage& image)
      : pixels(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)),
        surface(cairo_image_surface_create_for_data(pixels.bits(), CAIRO_FORMAT_ARGB32, pixels.width(),
                                                    pixels.height(), static_cast<int>(pixels.bytesPerLine()))) {}
  ~CairoImage() { cairo_surface_destroy(surface); }
  CairoImage(const CairoImage&) = delete;
  CairoImage& operator=(const CairoImage&) = delete;
};

// What cairo draws onto a clear image of the fixtures' size.
QImage cairoDrawn(const std::function<void(cairo_t*)>& draw) {
  QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  // Cairo draws straight into the canvas's memory. Both formats are premultiplied 32-bit ARGB, so
  // no conversion is needed, but the row length must be the one QImage uses.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(canvas.bits(), CAIRO_FORMAT_ARGB32, width, height,
                                                                 static_cast<int>(canvas.bytesPerLine()));
  cairo_t* cairo = cairo_create(surface);
  draw(cairo);
  cairo_destroy(cairo);
  // Cairo may hold back drawing until a flush; only after it are the canvas's pixels sure to be
  // complete.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return canvas;
}

void paintImage(cairo_t* cairo, const QImage& image, cairo_operator_t op) {
  const CairoImage source(image);
  // The operator stays set on the context after the call, so later drawing there uses it until
  // another is set.
  cairo_set_operator(cairo, op);
  cairo_set_source_surface(cairo, source.surface, 0, 0);
  cairo_paint(cairo);
}

// The largest difference of one channel between the two images, and where.
std::string largestDifference(const QImage& ours, const QImage& oracle, int& largest) {
  largest = 0;
  std::string where = "none";
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const QRgb a = ours.pixel(x, y);
      const QRgb b = oracle.pixel(x, y);
      const int difference = std::max({std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                                        std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
      // A strict comparison keeps the first pixel, row by row, that shows the largest difference;
      // equal images leave "none" and 0.
      if (difference > largest) {
        largest = difference;
        where = "at " + std::to_string(x) + "," + std::to_string(y) + ": ours " + QString::number(a, 16).toStdString() +
                ", cairo's " + QString::number(b, 16).toStdString();
      }
    }
  }
  return where;
}

void expectAlike(const std::optional<QImage>& ours, const QImage& oracle, const std::string& what) {
  // A failed ASSERT leaves only this helper, and the calling test goes on with its next case. It
  // also guards the dereferences below, and the size check guards the comparison loop, which
  // relies on the fixed width and height.
  ASSERT_TRUE(ours) << what;
  ASSERT_EQ(ours->size(), oracle.size()) << what;
  EXPECT_EQ(ours->format(), QImage::Format_ARGB32_Premultiplied) << what;
  int largest = 0;
  const std::string where = largestDifference(*ours, oracle, largest);
  EXPECT_LE(largest, 2) << what << ", " << where;
}

TEST(ImageOperations, AGradientIsKeptWhereTheImageIsOpaque) {
  // Two colours use only the end stops; four add stops at 1/3 and 2/3.
  const std::vector<std::vector<QColor>> gradients = {
      {QColor(255, 0, 0), QColor(0, 0, 255)},
      {QColor(10, 200, 30), QColor(250, 250, 250), QColor(90, 20, 160), QColor(0, 0, 0)},
  };
  for (const std::vector<QColor>& colours : gradients) {
    const QImage oracle = cairoDrawn([&](cairo_t* cairo) {
      // First colour at the bottom edge, last at the top.
      cairo_pattern_t* gradient = cairo_pattern_create_linear(0, height, 0, 0);
      for (std::size_t at = 0; at < colours.size(); ++at) {
        const QColor& c = colours[at];
        cairo_pattern_add_color_stop_rgba(gradient, static_cast<double>(at) / static_cast<double>(colours.size() - 1),
                                          c.redF(), c.greenF(), c.blueF(), c.alphaF());
      }
      cairo_set_source(cairo, gradient);
      cairo_paint(cairo);
      cairo_pattern_destroy(gradient);
      paintImage(cairo, softDisc(), CAIRO_OPERATOR_DEST_IN);
    });
    expectAlike(gradientFilled(softDisc(), colours), oracle, std::to_string(colours.size()) + " colours");
  }
}

TEST(ImageOperations, AGradientNeedsTwoColours) {
  // An empty list and a single colour are refused for their number; the last case has enough
  // colours, so only the null image can be the reason.
  EXPECT_FALSE(gradientFilled(softDisc(), std::vector<QColor>{}));
  EXPECT_FALSE(gradientFilled(softDisc(), std::vector<QColor>{QColor(Qt::red)}));
  EXPECT_FALSE(gradientFilled(QImage(), std::vector<QColor>{QColor(Qt::red), QColor(Qt::blue)}));
}

TEST(ImageOperations, ATintCoversTheImageWhereItIsOpaque) {
  // The last colour is half transparent, so the image's own colours must show through the tint.
  for (const QColor& colour : {QColor(30, 144, 255), QColor(255, 255, 255), QColor(200, 50, 0, 128)}) {
    for (const QImage& image : {softDisc(), stripes()}) {
      const QImage oracle = cairoDrawn([&](cairo_t* cairo) {
        paintImage(cairo, image, CAIRO_OPERATOR_OVER);
        // ATOP paints only as far as the canvas is already covered, so the image has to be drawn
        // first.
        cairo_set_operator(cairo, CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(cairo, colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF());
        cairo_paint(cairo);
      });
      expectAlike(tinted(image, colour), oracle, colour.name(QColor::HexArgb).toStdString());
    }
  }
  EXPECT_FALSE(tinted(QImage(), QColor(Qt::red)));
}

// Pairs one of our modes with the cairo operator expected to give the same pixels; the name labels
// a failure.
struct Blend {
  BlendMode mode;
  cairo_operator_t cairoOperator;
  const char* name;
};

// Lists every value of BlendMode, so both the modes QPainter composes and those blendPixels
// computes are compared. A mode added to the enum needs a row here to be tested.
const std::vector<Blend> blends = {
    {BlendMode::normal, CAIRO_OPERATOR_OVER, "normal"},
    {BlendMode::multiply, CAIRO_OPERATOR_MULTIPLY, "multiply"},
    {BlendMode::screen, CAIRO_OPERATOR_SCREEN, "screen"},
    {BlendMode::overlay, CAIRO_OPERATOR_OVERLAY, "overlay"},
    {BlendMode::darken, CAIRO_OPERATOR_DARKEN, "darken"},
    {BlendMode::lighten, CAIRO_OPERATOR_LIGHTEN, "lighten"},
    {BlendMode::colorDodge, CAIRO_OPERATOR_COLOR_DODGE, "colorDodge"},
    {BlendMode::colorBurn, CAIRO_OPERATOR_COLOR_BURN, "colorBurn"},
    {BlendMode::hardLight, CAIRO_OPERATOR_HARD_LIGHT, "hardLight"},
    {BlendMode::softLight, CAIRO_OPERATOR_SOFT_LIGHT, "softLight"},
    {BlendMode::difference, CAIRO_OPERATOR_DIFFERENCE, "difference"},
    {BlendMode::exclusion, CAIRO_OPERATOR_EXCLUSION, "exclusion"},
    {BlendMode::hue, CAIRO_OPERATOR_HSL_HUE, "hue"},
    {BlendMode::saturation, CAIRO_OPERATOR_HSL_SATURATION, "saturation"},
    {BlendMode::color, CAIRO_OPERATOR_HSL_COLOR, "color"},
    {BlendMode::luminosity, CAIRO_OPERATOR_HSL_LUMINOSITY, "luminosity"},
};

TEST(ImageOperations, EachBlendModeCompositesAsAnIndependentCompositorDoes) {
  // Each mode twice: onto the clear image, then onto the first image, so
  // that it meets transparent, partly covered and opaque pixels of both.
  const std::vector<std::pair<QImage, QImage>> stacks = {
      {diagonal(), softDisc()}, {diagonal(), stripes()}, {softDisc(), stripes()}, {stripes(), diagonal()}};
  for (const Blend& blend : blends) {
    for (const auto& [lower, upper] : stacks) {
      const QImage oracle = cairoDrawn([&](cairo_t* cairo) {
        paintImage(cairo, lower, blend.cairoOperator);
        paintImage(cairo, upper, blend.cairoOperator);
      });
      expectAlike(composited(std::vector<QImage>{lower, upper}, std::vector<BlendMode>{blend.mode, blend.mode}), oracle,
                  blend.name);
    }
  }
}

TEST(ImageOperations, AStackTakesOneBlendModePerImage) {
  const std::vector<QImage> two = {softDisc(), stripes()};
  // Two images with one mode: a shorter mode list is refused, not filled up.
  EXPECT_FALSE(composited(two, std::vector<BlendMode>{BlendMode::normal}));
  EXPECT_FALSE(composited(std::vector<QImage>{}, std::vector<BlendMode>{}));
  // The lists match in length here, so the refusal comes from the null image alone, although it is
  // not the first.
  EXPECT_FALSE(composited(std::vector<QImage>{softDisc(), QImage()},
                          std::vector<BlendMode>{BlendMode::normal, BlendMode::hue}));
}

TEST(ImageOperations, TheStackTakesTheFirstImagesSizeAndStretchesTheOthersOverIt) {
  QImage small(2, 2, QImage::Format_ARGB32_Premultiplied);
  small.fill(QColor(0, 255, 0));
  QImage base(8, 6, QImage::Format_ARGB32_Premultiplied);
  // The base is half covered, so a pixel the small image did not reach would keep alpha 128 and
  // fail the check for 255.
  base.fill(QColor(255, 0, 0, 128));
  // One mode drawn by QPainter and one computed by blendPixels, because each way stretches the
  // image by its own code.
  for (const BlendMode mode : {BlendMode::normal, BlendMode::luminosity}) {
    const std::optional<QImage> stacked =
        composited(std::vector<QImage>{base, small}, std::vector<BlendMode>{BlendMode::normal, mode});
    ASSERT_TRUE(stacked);
    EXPECT_EQ(stacked->size(), QSize(8, 6));
    // The opaque top image covers every pixel.
    for (const QPoint corner : {QPoint(0, 0), QPoint(7, 5)}) EXPECT_EQ(qAlpha(stacked->pixel(corner)), 255);
  }
}

}  // namespace
