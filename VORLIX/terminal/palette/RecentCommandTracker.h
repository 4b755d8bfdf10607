#pragma once

// The commands the user last ran from the quick switcher, newest first,
// kept as a JSON array of texts under one user-defaults key and rewritten
// after every recording. Main thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/Published.h"

namespace vorlix {

class RecentCommandTracker {
 public:
  static constexpr const char* defaultsKey = "vorlix.recentCommands";
  static constexpr const char* backupLabel = "recent-commands";
  static constexpr std::size_t maxRecent = 50;

  // Made and loaded on first use, over the standard defaults.
  static RecentCommandTracker& shared();

  // Loads the stored list as it stands, even past `maxRecent`. A native
  // list of texts left by an older version is adopted and rewritten as
  // JSON; bytes that decode neither way are backed up under the data folder
  // of `environment` and the list starts empty.
  explicit RecentCommandTracker(Defaults& defaults, const Environment& environment = Environment::process());
  RecentCommandTracker(const RecentCommandTracker&) = delete;
  RecentCommandTracker& operator=(const RecentCommandTracker&) = delete;

  // Written only by the tracker.
  Published<std::vector<std::string>> recent;

  // The trimmed text moves to the front, once, and the list is cut to
  // `maxRecent`; saved at once. A blank text changes and writes nothing.
  void record(std::string_view command);

 private:
  void save() const;

  Defaults* defaults_;
};

}  // namespace vorlix
