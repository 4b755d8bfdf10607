/*
 * Blends two premultiplied images pixel by pixel. blendPixels() looks the mode up once in a table
 * and hands the function to blendedPixel(), which divides the alpha out, blends the plain colours
 * and composes the result with premultiplied alpha again. Three modes work on each component
 * alone; the other four build a colour from the saturation and luminosity of the two pixels.
 */
#include "ui/kit/PixelBlend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace vorlix::ui {

namespace {

// Unpremultiplied components from 0 to 1.
struct Rgb {
  double red;
  double green;
  double blue;
};

using BlendFunction = Rgb (*)(const Rgb& backdrop, const Rgb& source);

template <double (*blend)(double backdrop, double source)>
Rgb eachComponent(const Rgb& b, const Rgb& s) {
  return {blend(b.red, s.red), blend(b.green, s.green), blend(b.blue, s.blue)};
}

// The order of the tests matters: black stays black even under a full source, and a full source
// never reaches the division. 0.2 under 0.5 gives 0.4; 0.6 under 0.5 would give 1.2 and is held at
// 1.
double colorDodge(double backdrop, double source) {
  if (backdrop == 0) return 0;
  if (source >= 1) return 1;
  return std::min(1.0, backdrop / (1 - source));
}

// A source of 0.5 leaves the backdrop as it is, less darkens it and more lightens it. The two
// forms of d meet at a backdrop of 0.25, where both give 0.5, so there is no jump.
double softLight(double backdrop, double source) {
  if (source <= 0.5) return backdrop - (1 - 2 * source) * backdrop * (1 - backdrop);
  const double d = backdrop <= 0.25 ? ((16 * backdrop - 12) * backdrop + 4) * backdrop : std::sqrt(backdrop);
  return backdrop + (2 * source - 1) * (d - backdrop);
}

// A source of 0 keeps the backdrop and a source of 1 inverts it.
double exclusion(double backdrop, double source) { return backdrop + source - 2 * backdrop * source; }

double luminosityOf(const Rgb& c) { return 0.3 * c.red + 0.59 * c.green + 0.11 * c.blue; }

double saturationOf(const Rgb& c) {
  return std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue});
}

// Brings components pushed outside 0…1 back in, keeping the luminosity.
Rgb clipColor(Rgb c) {
  const double l = luminosityOf(c);
  const double lowest = std::min({c.red, c.green, c.blue});
  const double highest = std::max({c.red, c.green, c.blue});
  const auto scaled = [&](double factor) {
    return Rgb{l + (c.red - l) * factor, l + (c.green - l) * factor, l + (c.blue - l) * factor};
  };
  // Shrinks the distances from the luminosity until the outlying component sits on the bound.
  // (1.5, 0.5, 0.5) has luminosity 0.8, so the factor is 0.2 / 0.7 and the result about (1, 0.71,
  // 0.71), still 0.8.
  if (lowest < 0) c = scaled(l / (l - lowest));
  if (highest > 1) c = scaled((1 - l) / (highest - l));
  return c;
}

// The weights in luminosityOf() add up to 1, so adding the same shift to all components moves the
// luminosity by exactly that shift.
Rgb withLuminosity(const Rgb& c, double l) {
  const double shift = l - luminosityOf(c);
  return clipColor({c.red + shift, c.green + shift, c.blue + shift});
}

// Stretches the components to run from 0 to `s`, keeping their order. With s = 0.5, (0.2, 0.4,
// 0.6) becomes (0, 0.25, 0.5). Sorting pointers rather than values writes each result back to its
// own component.
Rgb withSaturation(Rgb c, double s) {
  std::array<double*, 3> order = {&c.red, &c.green, &c.blue};
  std::ranges::sort(order, {}, [](const double* component) { return *component; });
  double& lowest = *order[0];
  double& middle = *order[1];
  double& highest = *order[2];
  if (highest > lowest) {
    // Computed before highest and lowest are overwritten, as it needs both old values.
    middle = (middle - lowest) * s / (highest - lowest);
    highest = s;
  } else {
    middle = highest = 0;
  }
  lowest = 0;
  return c;
}

// Luminosity is set last, because changing the saturation moves it.
Rgb hue(const Rgb& b, const Rgb& s) { return withLuminosity(withSaturation(s, saturationOf(b)), luminosityOf(b)); }
Rgb saturation(const Rgb& b, const Rgb& s) {
  return withLuminosity(withSaturation(b, saturationOf(s)), luminosityOf(b));
}
Rgb color(const Rgb& b, const Rgb& s) { return withLuminosity(s, luminosityOf(b)); }
Rgb luminosity(const Rgb& b, const Rgb& s) { return withLuminosity(b, luminosityOf(s)); }

constexpr std::array<std::pair<BlendMode, BlendFunction>, 7> blendFunctions = {{
    {BlendMode::colorDodge, eachComponent<colorDodge>},
    {BlendMode::softLight, eachComponent<softLight>},
    {BlendMode::exclusion, eachComponent<exclusion>},
    {BlendMode::hue, hue},
    {BlendMode::saturation, saturation},
    {BlendMode::color, color},
    {BlendMode::luminosity, luminosity},
}};

BlendFunction blendFunction(BlendMode mode) {
  const auto found = std::ranges::find(blendFunctions, mode, &std::pair<BlendMode, BlendFunction>::first);
  return found == blendFunctions.end() ? nullptr : found->second;
}

Rgb unpremultiplied(QRgb pixel) {
  const int alpha = qAlpha(pixel);
  // Avoids dividing by zero; the black returned has no effect, since the blend is weighted by both
  // alphas.
  if (alpha == 0) return {0, 0, 0};
  return {static_cast<double>(qRed(pixel)) / alpha, static_cast<double>(qGreen(pixel)) / alpha,
          static_cast<double>(qBlue(pixel)) / alpha};
}

int toByte(double value) { return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }

// Source over, with the blend where both are present:
// c = cs·(1 − αb) + cb·(1 − αs) + αs·αb·B(Cb, Cs), premultiplied.
QRgb blendedPixel(QRgb backdropPixel, QRgb sourcePixel, BlendFunction blend) {
  const double sourceAlpha = qAlpha(sourcePixel) / 255.0;
  if (sourceAlpha == 0) return backdropPixel;
  const double backdropAlpha = qAlpha(backdropPixel) / 255.0;
  const Rgb mixed = blend(unpremultiplied(backdropPixel), unpremultiplied(sourcePixel));
  const double both = sourceAlpha * backdropAlpha;
  // The union of the two coverages: 0.5 over 0.5 gives 0.75, which is stored as 191.
  const int alpha = toByte(sourceAlpha + backdropAlpha - both);
  const auto component = [&](int source, int backdrop, double mixedComponent) {
    // Rounding could lift a component one step above alpha, which a premultiplied pixel must not
    // have.
    return std::min(alpha, toByte(source / 255.0 * (1 - backdropAlpha) + backdrop / 255.0 * (1 - sourceAlpha) +
                                  both * mixedComponent));
  };
  return qRgba(component(qRed(sourcePixel), qRed(backdropPixel), mixed.red),
               component(qGreen(sourcePixel), qGreen(backdropPixel), mixed.green),
               component(qBlue(sourcePixel), qBlue(backdropPixel), mixed.blue), alpha);
}

}  // namespace

void blendPixels(QImage& backdrop, const QImage& source, BlendMode mode) {
  const BlendFunction blend = blendFunction(mode);
  if (!blend) return;
  // The bounds come from the backdrop alone, so the source must be at least as large, and both
  // must hold 32-bit pixels.
  for (int y = 0; y < backdrop.height(); ++y) {
    auto* const backdropRow = reinterpret_cast<QRgb*>(backdrop.scanLine(y));
    const auto* const sourceRow = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < backdrop.width(); ++x) backdropRow[x] = blendedPixel(backdropRow[x], sourceRow[x], blend);
  }
}

}  // namespace vorlix::ui
