#pragma once

// The work still running that a quit may stop, gathered from the services
// of RunningItemsServices in a fixed order: background jobs, port forwards,
// sleep-prevention claims, the MCP server, agent turns, the built-in
// containers and the Telegram bridge. A category is there only while it has
// something running. An inventory is a snapshot; its stops act on the
// services as they are when they run. Main thread.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "shell/quit/RunningItemsServices.h"

namespace vorlix {

class RunningItemsInventory {
 public:
  struct Category {
    std::string id;
    std::string title = {};
    // Names the running things; may be empty.
    std::string detail = {};
    std::int64_t count = 0;
    // The work outlives the application unless stopped.
    bool canPersistAfterQuit = false;
    // Its checkbox starts checked.
    bool defaultStopOnQuit = false;
    // Returns once the stop has been issued.
    std::function<void()> stop = {};
  };

  // Neither the stop-all behaviour nor the termination's fallback stops these.
  static constexpr std::string_view backgroundJobsID = "backgroundJobs";

  static RunningItemsInventory collect(const RunningItemsServices& services);

  // Runs the stop of each category named in `ids`, in inventory order; other
  // ids are ignored.
  void stopSelected(const std::set<std::string>& ids) const;

  // The ids of the categories flagged to stop by default.
  std::set<std::string> defaultStopIDs() const;
  std::int64_t totalCount() const;

  std::vector<Category> categories;
};

}  // namespace vorlix
