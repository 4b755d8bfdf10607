#pragma once

// What the project git state needs of a watcher of git metadata on disk:
// it hands over every project's folders and hears, on the main queue, which
// projects' repositories changed. Tests stand in a fake for the real
// inotify watcher.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/UUID.h"

namespace vorlix {

class GitMetadataWatching {
 public:
  // Project id to the folders of that project; each update replaces all
  // earlier ones.
  using Targets = std::map<UUID, std::vector<std::string>>;
  // Called on the main queue with a never-empty set of project ids.
  using OnChange = std::function<void(std::set<UUID>)>;
  using Factory = std::function<std::unique_ptr<GitMetadataWatching>(OnChange)>;

  virtual ~GitMetadataWatching() = default;
  virtual void update(Targets targets) = 0;
};

}  // namespace vorlix
