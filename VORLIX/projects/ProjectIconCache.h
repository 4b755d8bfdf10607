#pragma once

// The thumbnails of the projects' icon files, for drawing without touching
// the disk. Looking an icon up only reads the map; reading a file's time and
// decoding it happen as jobs on one worker thread, one at a time, and their
// outcome comes back on the main queue. A path has at most one job at a
// time. A cached path's file is looked at again at most once per `statTTL`
// (and on the next ask after the application becomes active), the old image
// served meanwhile; a file whose time is unchanged is not decoded again.
// The map is bounded, keeping the live projects' icons before others and
// evicting the one validated longest ago. `generation` rises with every
// decoded result stored, so that views observing it draw again.
//
// Paths are keys as given, trimmed of white space at both ends: "~/x" and
// its expansion are two entries. Main thread, but for the jobs.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/AsciiText.h"
#include "base/Connection.h"
#include "base/MainQueue.h"
#include "base/MainThread.h"
#include "base/Published.h"
#include "base/SerialQueue.h"
#include "platform/ApplicationActivity.h"

namespace vorlix {

using IconFileTime = std::filesystem::file_time_type;

// The file's modification time; none when it cannot be read.
std::optional<IconFileTime> iconFileModificationTime(const std::string& path);
// Seconds of the monotonic clock.
double iconMediaClock();

template <class Image>
class BasicProjectIconCache {
 public:
  // The longer side of a decoded thumbnail, in pixels.
  static constexpr int maxPixelSize = 256;
  static constexpr std::size_t minimumEntries = 64;
  static constexpr std::size_t entriesBeyondLive = 32;
  static constexpr double defaultStatTTL = 60;
  // The worker thread's queue.
  static constexpr std::string_view queueLabel = "dev.vorlix.project-icons";

  struct Entry {
    std::optional<IconFileTime> mtime;
    std::optional<Image> image;
    // When stored or last sent to be looked at again; minus infinity once
    // the application became active.
    double lastStatAt = 0;
  };

  struct Services {
    // Any thread: called on the worker only.
    std::function<std::optional<Image>(const std::string& path, int maxPixelSize)> decode;
    std::function<std::optional<IconFileTime>(const std::string& path)> readModificationTime =
        iconFileModificationTime;
    std::function<double()> now = iconMediaClock;
    double statTTL = defaultStatTTL;
    MainQueue* queue = nullptr;
    // Whose becoming active makes every entry stale; none: the installed
    // one, if any.
    ApplicationActivity* activity = nullptr;
  };

  explicit BasicProjectIconCache(Services services)
      : services_(std::move(services)),
        queue_(services_.queue != nullptr ? *services_.queue : MainQueue::shared()),
        loads_(std::string(queueLabel)) {
    ApplicationActivity* const activity =
        services_.activity != nullptr ? services_.activity : ApplicationActivity::installed();
    if (activity != nullptr) {
      activation_ = activity->isActive().changed.connect([this](const bool& active) {
        if (active) markAllStale();
      });
    }
  }
  BasicProjectIconCache(const BasicProjectIconCache&) = delete;
  BasicProjectIconCache& operator=(const BasicProjectIconCache&) = delete;
  // Going, it lets the jobs still queued run and drops their outcomes.
  ~BasicProjectIconCache() = default;

  Published<std::uint64_t> generation{0};

  // The image of the file at `path`, or none: none yet while it is read,
  // none at all for no path, a blank one, or a file that is no image.
  std::optional<Image> icon(const std::optional<std::string>& path) {
    assertMainThread("ProjectIconCache::icon");
    if (!path) return std::nullopt;
    const std::string_view key = trimmedWhiteSpace(*path);
    if (key.empty()) return std::nullopt;
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
      enqueue(Job{.revalidate = false, .cachedMTime = std::nullopt}, std::string(key));
      return std::nullopt;
    }
    revalidateIfStale(found->first, found->second);
    return found->second.image;
  }

  // The icon paths of every project, in their order: their entries are kept
  // first, the bound grows with them, and each is loaded or looked at again
  // when due. Absent and blank paths count for none.
  void updateLivePaths(const std::vector<std::optional<std::string>>& paths) {
    assertMainThread("ProjectIconCache::updateLivePaths");
    std::vector<std::string> keys;
    for (const std::optional<std::string>& path : paths) {
      const std::string_view key = path ? trimmedWhiteSpace(*path) : std::string_view();
      if (!key.empty()) keys.emplace_back(key);
    }
    live_paths_ = std::set<std::string, std::less<>>(keys.begin(), keys.end());
    max_entries_ = std::max(minimumEntries, live_paths_.size() + entriesBeyondLive);
    evictIfNeeded();
    for (const std::string& key : keys) {
      const auto found = entries_.find(key);
      if (found != entries_.end()) {
        revalidateIfStale(found->first, found->second);
      } else {
        enqueue(Job{.revalidate = false, .cachedMTime = std::nullopt}, key);
      }
    }
  }

  // Every entry is looked at again on its next ask.
  void markAllStale() {
    for (auto& entry : entries_) entry.second.lastStatAt = -std::numeric_limits<double>::infinity();
  }

  // Runs `done` once no job is queued or running: at once when none is.
  void whenDrained(std::function<void()> done) {
    if (in_flight_.empty()) {
      done();
    } else {
      drain_waiters_.push_back(std::move(done));
    }
  }

  std::size_t maxEntries() const { return max_entries_; }
  // The entry of the trimmed path, as stored.
  std::optional<Entry> entry(std::string_view path) const {
    const auto found = entries_.find(trimmedWhiteSpace(path));
    return found != entries_.end() ? std::optional(found->second) : std::nullopt;
  }
  std::size_t entryCount() const { return entries_.size(); }
  bool inFlight(std::string_view path) const { return in_flight_.contains(trimmedWhiteSpace(path)); }

 private:
  struct Job {
    bool revalidate;
    std::optional<IconFileTime> cachedMTime;
  };
  // None: the file's time is as cached.
  struct Loaded {
    std::optional<IconFileTime> mtime;
    std::optional<Image> image;
  };
  using Outcome = std::optional<Loaded>;

  bool isStale(const Entry& entry) const { return services_.statTTL <= services_.now() - entry.lastStatAt; }

  void revalidateIfStale(const std::string& key, Entry& entry) {
    if (!isStale(entry) || in_flight_.contains(key)) return;
    entry.lastStatAt = services_.now();
    enqueue(Job{.revalidate = true, .cachedMTime = entry.mtime}, key);
  }

  void enqueue(Job job, std::string path) {
    if (!in_flight_.insert(path).second) return;
    // The job touches nothing of the cache: it runs on what it carries.
    loads_.async([path = std::move(path), job = std::move(job), read = services_.readModificationTime,
                  decode = services_.decode, weak = std::weak_ptr<BasicProjectIconCache*>(alive_),
                  &queue = queue_]() mutable {
      const std::optional<IconFileTime> mtime = read(path);
      Outcome outcome;
      if (!job.revalidate || job.cachedMTime != mtime) outcome = Loaded{mtime, decode(path, maxPixelSize)};
      queue.post([path = std::move(path), outcome = std::move(outcome), weak = std::move(weak)]() mutable {
        const std::shared_ptr<BasicProjectIconCache*> cache = weak.lock();
        if (cache != nullptr) (*cache)->apply(path, std::move(outcome));
      });
    });
  }

  void apply(const std::string& path, Outcome outcome) {
    in_flight_.erase(path);
    if (outcome) {
      entries_.insert_or_assign(
          path, Entry{.mtime = outcome->mtime, .image = std::move(outcome->image), .lastStatAt = services_.now()});
      evictIfNeeded();
      generation.set(generation.get() + 1);
    }
    if (!in_flight_.empty()) return;
    for (std::function<void()>& waiter : std::exchange(drain_waiters_, {})) waiter();
  }

  // Validated longest ago first, outside the live paths before inside; a
  // tie keeps the first met.
  void evictIfNeeded() {
    while (entries_.size() > max_entries_) {
      auto candidate = oldest([this](const std::string& key) { return !live_paths_.contains(key); });
      if (candidate == entries_.end()) candidate = oldest([](const std::string&) { return true; });
      entries_.erase(candidate);
    }
  }

  template <class Filter>
  auto oldest(const Filter& eligible) {
    auto candidate = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (!eligible(it->first)) continue;
      if (candidate == entries_.end() || it->second.lastStatAt < candidate->second.lastStatAt) candidate = it;
    }
    return candidate;
  }

  Services services_;
  MainQueue& queue_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::set<std::string, std::less<>> in_flight_;
  std::vector<std::function<void()>> drain_waiters_;
  std::size_t max_entries_ = minimumEntries;
  std::set<std::string, std::less<>> live_paths_;
  Connection activation_;
  // Held weakly by the outcomes on their way, which find it gone with the
  // cache.
  std::shared_ptr<BasicProjectIconCache*> alive_ = std::make_shared<BasicProjectIconCache*>(this);
  // Last: going, it finishes the queued jobs before the rest goes.
  SerialQueue loads_;
};

}  // namespace vorlix
