#pragma once

// The projects' icon thumbnails as Qt images, for the glyphs that draw
// them: the cache of the projects, decoding with Qt's image readers.

#include <optional>
#include <string>

#include <QtGui/QImage>

#include "base/MainQueue.h"
#include "projects/ProjectIconCache.h"

namespace vorlix::ui {

// The widest frame of the file, scaled to at most `maxPixelSize` on its
// longer side with the file's orientation applied; else the whole file read
// as it is; none when it is no image Qt reads. Any thread.
std::optional<QImage> decodeProjectIcon(const std::string& path, int maxPixelSize);

class ProjectIconCache : public BasicProjectIconCache<QImage> {
 public:
  explicit ProjectIconCache(MainQueue& queue = MainQueue::shared());
  explicit ProjectIconCache(Services services);

  // The one cache the views share, made on first use.
  static ProjectIconCache& shared();
};

}  // namespace vorlix::ui
