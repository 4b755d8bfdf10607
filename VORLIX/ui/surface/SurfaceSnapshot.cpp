/*
 * Captures the pane as an image in device pixels, and encodes it as a PNG whose size is worked out
 * from the widget's logical size.
 */
#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <algorithm>
#include <cmath>

#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {

std::optional<QImage> SurfaceView::snapshotImage() {
  if (width() < 1 || height() < 1) return std::nullopt;
  QImage image = grab().toImage();
  if (image.isNull()) return std::nullopt;
  return image;
}

std::optional<QByteArray> SurfaceView::snapshotPNG(int maxSide) {
  const std::optional<QImage> captured = snapshotImage();
  if (!captured || maxSide < 1) return std::nullopt;
  // The cap of 1.0 prevents enlarging. A 2000 × 1 view at 640 gives 0.32, whose height floors to 0
  // and is raised to 1.
  const double scale = std::min(double(maxSide) / std::max(width(), height()), 1.0);
  const QSize target(std::max(int(std::floor(width() * scale)), 1), std::max(int(std::floor(height() * scale)), 1));
  const QImage scaled = captured->scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32);
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !scaled.save(&buffer, "PNG")) return std::nullopt;
  return png;
}

}  // namespace vorlix::ui
