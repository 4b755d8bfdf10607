#pragma once

// The folders in which terminals were opened last, most recent first: at
// most 20, no path twice. Kept as one JSON array under one user-defaults key
// and written after every change. Main thread.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/Published.h"
#include "base/UUID.h"
#include "terminal/sidebar/RecentFolder.h"

namespace vorlix {

class RecentFoldersStore {
 public:
  using Clock = std::function<Date()>;

  static constexpr const char* defaultsKey = "vorlix.sidebar.recentFolders";
  static constexpr const char* backupLabel = "recent-folders";
  static constexpr std::size_t capacity = 20;

  // Made and loaded on first use, over the standard defaults.
  static RecentFoldersStore& shared();

  // Loads what `defaults` holds; bytes that do not decode are backed up
  // under the data folder of `environment` and the list starts empty. The
  // environment also gives "~" its home.
  explicit RecentFoldersStore(Defaults& defaults, const Environment& environment = Environment::process(),
                              Clock clock = Date::now);
  RecentFoldersStore(const RecentFoldersStore&) = delete;
  RecentFoldersStore& operator=(const RecentFoldersStore&) = delete;

  Published<std::vector<RecentFolder>> folders;

  // Puts the standardised path in front with a new id, now and `project`,
  // dropping its earlier entry. A missing or blank path changes nothing.
  void recordVisit(const std::optional<std::string>& path, const std::optional<UUID>& project = std::nullopt);
  // The project's entries stay, without their link to it; saved only when
  // one changed.
  void unlinkProject(const UUID& project);
  // The name callers from the projects use.
  void detachProject(const UUID& project) { unlinkProject(project); }
  // Empties the list, with a "Clear Recents" undo step on the application's
  // undo manager when there is an application. Undo puts the same entries
  // back and offers no redo.
  void clear();
  // Opens a new window in the entry's folder and visits it again; false
  // for an unknown id or without an application.
  bool openFolder(const UUID& id);
  // A list that does not encode leaves the stored one as it was.
  void save();

 private:
  void assign(std::vector<RecentFolder> list);

  Defaults* defaults_;
  const Environment* environment_;
  Clock clock_;
};

}  // namespace vorlix
