/*
 * Draws images for layering: a gradient cut to an image's shape, a tint over an image, and a stack
 * of blended images. Each operation checks its input, starts from a clear premultiplied canvas and
 * composes onto it. In a stack, each image's mode is looked up in a table: a mode found there is
 * left to QPainter, the others go to blendPixels on a copy stretched to the canvas.
 */
#include "ui/kit/ImageOperations.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <algorithm>
#include <array>
#include <utility>

#include "ui/kit/PixelBlend.h"

namespace vorlix::ui {

namespace {

constexpr QImage::Format premultiplied = QImage::Format_ARGB32_Premultiplied;

// The blend modes QPainter composes; our own per-pixel code does the rest.
constexpr std::array<std::pair<BlendMode, QPainter::CompositionMode>, 9> painterModes = {{
    {BlendMode::normal, QPainter::CompositionMode_SourceOver},
    {BlendMode::multiply, QPainter::CompositionMode_Multiply},
    {BlendMode::screen, QPainter::CompositionMode_Screen},
    {BlendMode::overlay, QPainter::CompositionMode_Overlay},
    {BlendMode::darken, QPainter::CompositionMode_Darken},
    {BlendMode::lighten, QPainter::CompositionMode_Lighten},
    {BlendMode::colorBurn, QPainter::CompositionMode_ColorBurn},
    {BlendMode::hardLight, QPainter::CompositionMode_HardLight},
    {BlendMode::difference, QPainter::CompositionMode_Difference},
}};

// The pointer leads into the constant table and stays valid. Null sends the mode to blendPixels,
// as for colorDodge, softLight, exclusion, hue, saturation, color and luminosity.
const QPainter::CompositionMode* painterMode(BlendMode mode) {
  for (const auto& [blendMode, compositionMode] : painterModes) {
    if (blendMode == mode) return &compositionMode;
  }
  return nullptr;
}

QImage clearImage(QSize size) {
  QImage image(size, premultiplied);
  // A QImage made from a size holds uninitialised pixels.
  image.fill(Qt::transparent);
  return image;
}

// `image` stretched over a clear image of `size`.
QImage stretched(const QImage& image, QSize size) {
  QImage canvas = clearImage(size);
  QPainter painter(&canvas);
  painter.drawImage(canvas.rect(), image);
  return canvas;
}

}  // namespace

std::optional<QImage> gradientFilled(const QImage& image, std::span<const QColor> colours) {
  if (colours.size() < 2 || image.isNull()) return std::nullopt;
  QImage filled = clearImage(image.size());
  QLinearGradient gradient(QPointF(0, filled.height()), QPointF(0, 0));
  for (std::size_t at = 0; at < colours.size(); ++at) {
    // Three colours get the stops 0, 0.5 and 1. The check for two colours above keeps the divisor
    // from being zero.
    gradient.setColorAt(static_cast<double>(at) / static_cast<double>(colours.size() - 1), colours[at]);
  }
  QPainter painter(&filled);
  painter.fillRect(filled.rect(), gradient);
  // Scales the gradient already drawn by the image's alpha and ignores the image's colours, so it
  // has to follow the fill.
  painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  painter.drawImage(0, 0, image);
  return filled;
}

std::optional<QImage> tinted(const QImage& image, const QColor& colour) {
  if (image.isNull()) return std::nullopt;
  QImage tinted = clearImage(image.size());
  QPainter painter(&tinted);
  painter.drawImage(tinted.rect(), image);
  // Keeps the canvas's alpha, so clear pixels stay clear; a half transparent colour lets the image
  // show through.
  painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
  painter.fillRect(tinted.rect(), colour);
  return tinted;
}

std::optional<QImage> composited(std::span<const QImage> images, std::span<const BlendMode> blendModes) {
  if (images.empty() || images.size() != blendModes.size()) return std::nullopt;
  if (std::ranges::any_of(images, &QImage::isNull)) return std::nullopt;
  QImage canvas = clearImage(images.front().size());
  for (std::size_t at = 0; at < images.size(); ++at) {
    if (const QPainter::CompositionMode* mode = painterMode(blendModes[at])) {
      // The painter ends with this branch, so none is open on the canvas when blendPixels writes
      // to it in a later round.
      QPainter painter(&canvas);
      painter.setCompositionMode(*mode);
      painter.drawImage(canvas.rect(), images[at]);
    } else {
      blendPixels(canvas, stretched(images[at], canvas.size()), blendModes[at]);
    }
  }
  return canvas;
}

}  // namespace vorlix::ui
