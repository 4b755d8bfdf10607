/*
 * Decodes icon files to small images and plugs that decoder into the generic cache. Decoding first
 * looks for the widest frame and reads it scaled down; when that yields nothing, the whole file is
 * loaded plainly.
 */
#include "ui/terminal/sidebar/ProjectIconCache.h"

#include <utility>

#include <QtGui/QImageReader>

namespace vorlix::ui {
namespace {

// The index of the first frame of the greatest width; none when no frame
// tells a width.
std::optional<int> widestFrame(QImageReader& reader) {
  // Qt reports 0 when a format cannot count its images, so at least one frame is tried.
  const int count = std::max(reader.imageCount(), 1);
  int best_width = 0;
  int best_index = 0;
  for (int index = 0; index < count; ++index) {
    // The reader already stands at frame 0, and single-image formats may refuse a jump.
    if (index > 0 && !reader.jumpToImage(index)) break;
    const int width = reader.size().width();
    // Strictly greater, so the first of equals wins: widths 16, 48, 32, 48 give index 1.
    if (width > best_width) {
      best_width = width;
      best_index = index;
    }
  }
  if (best_width <= 0) return std::nullopt;
  return best_index;
}

std::optional<QImage> thumbnail(const QString& file, int maxPixelSize) {
  QImageReader reader(file);
  const std::optional<int> frame = widestFrame(reader);
  if (!frame) return std::nullopt;
  // A fresh reader: some formats cannot go back to an earlier frame.
  QImageReader chosen(file);
  if (*frame > 0 && !chosen.jumpToImage(*frame)) return std::nullopt;
  chosen.setAutoTransform(true);
  const QSize size = chosen.size();
  // Only shrinks: with a limit of 256, 1024 by 512 becomes 256 by 128, and smaller images keep
  // their size.
  if (size.isValid() && (size.width() > maxPixelSize || size.height() > maxPixelSize)) {
    chosen.setScaledSize(size.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio));
  }
  QImage image = chosen.read();
  if (image.isNull()) return std::nullopt;
  return image;
}

}  // namespace

std::optional<QImage> decodeProjectIcon(const std::string& path, int maxPixelSize) {
  const QString file = QString::fromStdString(path);
  if (std::optional<QImage> scaled = thumbnail(file, maxPixelSize)) return scaled;
  QImage whole(file);
  if (whole.isNull()) return std::nullopt;
  return whole;
}

ProjectIconCache::ProjectIconCache(MainQueue& queue)
    : ProjectIconCache(Services{.decode = decodeProjectIcon, .queue = &queue}) {}

ProjectIconCache::ProjectIconCache(Services services) : BasicProjectIconCache<QImage>(std::move(services)) {}

ProjectIconCache& ProjectIconCache::shared() {
  // Never deleted, so it stays usable while other statics are destroyed at exit.
  static ProjectIconCache* const cache = new ProjectIconCache();
  return *cache;
}

}  // namespace vorlix::ui
