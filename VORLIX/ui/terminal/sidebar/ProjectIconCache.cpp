#include "ui/terminal/sidebar/ProjectIconCache.h"

#include <QtGui/QImageReader>

#include "base/AsciiText.h"
#include "base/MainThread.h"

namespace vorlix::ui {
namespace {

// The file's image, at most `maxPixelSize` on its longer side.
std::optional<QImage> readIconImage(const std::string& path, int maxPixelSize) {
  QImageReader reader(QString::fromStdString(path));
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid() && (size.width() > maxPixelSize || size.height() > maxPixelSize)) {
    reader.setScaledSize(size.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio));
  }
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  return image;
}

}  // namespace

ProjectIconCache::ProjectIconCache(MainQueue& queue) : queue_(queue) {}

ProjectIconCache& ProjectIconCache::shared() {
  static ProjectIconCache* const cache = new ProjectIconCache();
  return *cache;
}

std::optional<QImage> ProjectIconCache::icon(const std::optional<std::string>& path) {
  assertMainThread("ProjectIconCache::icon");
  if (!path) return std::nullopt;
  const std::string_view key = trimmedWhiteSpace(*path);
  if (key.empty()) return std::nullopt;
  if (const auto found = state_->images.find(key); found != state_->images.end()) return found->second;
  load(std::string(key));
  return std::nullopt;
}

void ProjectIconCache::syncLivePaths(const std::vector<std::optional<std::string>>& paths) {
  assertMainThread("ProjectIconCache::syncLivePaths");
  std::set<std::string, std::less<>> live;
  for (const std::optional<std::string>& path : paths) {
    const std::string_view key = path ? trimmedWhiteSpace(*path) : std::string_view();
    if (!key.empty()) live.emplace(key);
  }
  std::erase_if(state_->images, [&live](const auto& entry) { return !live.contains(entry.first); });
  // The old image shows until the new reading replaces it.
  for (const auto& entry : state_->images) load(entry.first);
}

void ProjectIconCache::load(const std::string& path) {
  if (!state_->inFlight.insert(path).second) return;
  loads_.async([path, weak = std::weak_ptr<State>(state_), &queue = queue_, this] {
    std::optional<QImage> image = readIconImage(path, maxPixelSize);
    queue.post([path, weak, image = std::move(image), this]() mutable {
      const std::shared_ptr<State> state = weak.lock();
      if (state == nullptr) return;
      state->inFlight.erase(path);
      state->images.insert_or_assign(path, std::move(image));
      generation.set(generation.get() + 1);
    });
  });
}

}  // namespace vorlix::ui
