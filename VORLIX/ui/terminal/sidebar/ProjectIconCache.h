#pragma once

// The images of the projects' icon files, for drawing without touching the
// disk: a path asked for the first time is read and scaled on a worker
// thread of its own, and `generation` rises each time an image arrives, so
// that views observing it draw again. A path has one read at a time. Main
// thread.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QtGui/QImage>

#include "base/MainQueue.h"
#include "base/Published.h"
#include "base/SerialQueue.h"

namespace vorlix::ui {

class ProjectIconCache {
 public:
  // The longer side of a kept image, in pixels.
  static constexpr int maxPixelSize = 256;

  explicit ProjectIconCache(MainQueue& queue = MainQueue::shared());
  ProjectIconCache(const ProjectIconCache&) = delete;
  ProjectIconCache& operator=(const ProjectIconCache&) = delete;

  // The one cache the views share, made on first use.
  static ProjectIconCache& shared();

  // The image at `path` (trimmed), or none: none yet while it is read, none
  // at all for no path, a blank one or a file that is not an image.
  std::optional<QImage> icon(const std::optional<std::string>& path);
  // The icon paths of every project: the images of other paths go, and
  // those kept are read again, so a file changed on disk shows anew. Blank
  // paths count for none.
  void syncLivePaths(const std::vector<std::optional<std::string>>& paths);

  // One more for every image read and stored.
  Published<std::uint64_t> generation{0};

 private:
  struct State {
    std::map<std::string, std::optional<QImage>, std::less<>> images;
    std::set<std::string, std::less<>> inFlight;
  };

  void load(const std::string& path);

  MainQueue& queue_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  SerialQueue loads_{"dev.vorlix.project-icons"};
};

}  // namespace vorlix::ui
