#pragma once

// Tells the project git state which projects' repositories changed on disk,
// without polling: inotify over every project's git metadata directory, on a
// thread of its own that alone touches the watches. A change is held for up
// to the latency so that a burst of git's writes (a commit, a checkout)
// gives one report: the owners of every tree it touched, posted to the main
// queue.
//
//   GitMetadataWatcher watcher([](std::set<UUID> changed) { ... });
//   watcher.update({{project, {folder, workspaceFolder}}});

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "base/MainQueue.h"
#include "base/PostBox.h"
#include "projects/git/GitMetadataWatchSet.h"
#include "projects/git/GitMetadataWatching.h"

namespace vorlix {

class GitMetadataWatcher final : public GitMetadataWatching {
 public:
  static constexpr double default_latency_seconds = 3.0;

  // On the main thread, with a main queue installed.
  explicit GitMetadataWatcher(OnChange onChange, double latencySeconds = default_latency_seconds);
  GitMetadataWatcher(const GitMetadataWatcher&) = delete;
  GitMetadataWatcher& operator=(const GitMetadataWatcher&) = delete;
  // No `onChange` runs after it, not even one already posted.
  ~GitMetadataWatcher() override;

  // From any thread; returns at once.
  void update(Targets targets) override;

 private:
  void run();

  const OnChange on_change_;
  const std::chrono::nanoseconds latency_;
  MainQueue& main_queue_;
  const std::shared_ptr<std::atomic<bool>> alive_;
  const int wake_fd_;
  PostBox posts_;
  std::atomic<bool> ending_{false};
  GitMetadataWatchSet watches_;  // on the watch thread only
  std::thread thread_;
};

}  // namespace vorlix
