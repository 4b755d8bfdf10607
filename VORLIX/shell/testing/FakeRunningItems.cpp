/*
 * Records the stops a test triggers, under a lock because they can arrive from a worker thread.
 */
#include "shell/testing/FakeRunningItems.h"

#include <algorithm>

namespace vorlix::testing {

void FakeRunningItems::removeJob(const BackgroundJob& job) {
  record("remove job " + job.label);
  // Matches by label alone, so jobs sharing it all go and jobs() no longer lists them.
  std::erase_if(background_jobs, [&](const BackgroundJob& listed) { return listed.label == job.label; });
}

void FakeRunningItems::stopBridge(std::size_t bridge, bool disableBot) {
  record("stop bridge " + std::to_string(bridge) + (disableBot ? " disabling its bot" : ""));
}

std::vector<std::string> FakeRunningItems::calls() const {
  const std::lock_guard hold(lock_);
  return calls_;
}

void FakeRunningItems::record(std::string call) {
  const std::lock_guard hold(lock_);
  calls_.push_back(std::move(call));
}

}  // namespace vorlix::testing
