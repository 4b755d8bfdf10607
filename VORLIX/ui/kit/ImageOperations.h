#pragma once

// The image operations the custom application icon is drawn with: a
// gradient masked by an image, a tint, and a stack of images blended
// together. Results are premultiplied ARGB32 images.

#include <optional>
#include <span>

#include <QtGui/QColor>
#include <QtGui/QImage>

namespace vorlix::ui {

// How an image of a stack is blended into the images below it.
enum class BlendMode {
  normal,
  multiply,
  screen,
  overlay,
  darken,
  lighten,
  colorDodge,
  colorBurn,
  hardLight,
  softLight,
  difference,
  exclusion,
  hue,
  saturation,
  color,
  luminosity,
};

// A vertical gradient through `colours` (the first at the bottom, the last at
// the top) left only where `image` is opaque, at `image`'s size; nothing for
// fewer than two colours or a null image.
std::optional<QImage> gradientFilled(const QImage& image, std::span<const QColor> colours);

// `image` with `colour` laid over it where it is opaque; nothing for a null
// image.
std::optional<QImage> tinted(const QImage& image, const QColor& colour);

// `images` drawn in order onto a clear image of the first one's size, each
// stretched over all of it with its blend mode; nothing unless both lists
// have the same non-zero length and no image is null.
std::optional<QImage> composited(std::span<const QImage> images, std::span<const BlendMode> blendModes);

}  // namespace vorlix::ui
