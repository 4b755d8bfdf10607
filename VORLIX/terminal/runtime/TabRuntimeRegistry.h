#pragma once

// The one owner of the panes' runtimes, keyed by the pane's id. A runtime
// is made the first time a pane with a running terminal is asked for, and
// its entry goes at the first tick after the pane has gone. Every 1.5 s a
// tick picks the panes that are due and samples them off the main thread:
// panes of a tab that shows every tick, other tabs of a window every 4th,
// everything else every 10th. The shell's command-finished reports, focus
// and bells set the runtimes' flags; a finished command that ran at least
// the threshold raises the long-command notice. Main thread, but for the
// sampling pass, which reads the core on one serial queue and the process
// table on the worker pool.

#include <nimbrel/nimbrel.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Connection.h"
#include "base/MainQueue.h"
#include "base/SerialQueue.h"
#include "base/Subscriptions.h"
#include "base/UserInfo.h"
#include "base/UUID.h"
#include "terminal/runtime/AgentActivityDetector.h"
#include "terminal/runtime/GitVenvDetector.h"
#include "terminal/runtime/ProcessSampler.h"
#include "terminal/runtime/TabRuntime.h"

namespace vorlix {

class LongCommandNotifier;
class Surface;
class SurfaceViewModel;

class TabRuntimeRegistry {
 public:
  enum class PollTier : std::uint8_t { foreground, siblingTab, background };
  // Ticks between samples of a pane, by tier.
  static constexpr std::array<std::uint64_t, 3> tierInterval{1, 4, 10};
  static constexpr std::chrono::milliseconds tickInterval{1500};
  // Ticks a pane's tier is kept before it is looked up again.
  static constexpr std::uint64_t tierLifetime = 4;
  static constexpr std::string_view foregroundQueueLabel = "com.densworthy.vorlix.tab-runtime-fg";

  // The terminal's foreground process group of a core surface; 0 when it
  // has none. Called on the main thread and on the foreground queue.
  using ForegroundReader = std::function<std::int32_t(nimbrel_surface_t)>;
  using DetectorMaker = std::function<std::unique_ptr<AgentActivityDetector>(TabRuntime&, SurfaceViewModel&)>;

  struct Services {
    ForegroundReader foregroundGroup = nimbrel_surface_foreground_pid;
    const ProcessTable* processes = &ProcessTable::system();
    GitVenvDetector* git = &GitVenvDetector::shared();
    // None: the shared one, when a long command first finishes.
    LongCommandNotifier* longCommands = nullptr;
  };

  explicit TabRuntimeRegistry(Services services);
  TabRuntimeRegistry() : TabRuntimeRegistry(Services{}) {}
  // Waits for a running pass to leave the worker threads; its results are
  // dropped.
  ~TabRuntimeRegistry();
  TabRuntimeRegistry(const TabRuntimeRegistry&) = delete;
  TabRuntimeRegistry& operator=(const TabRuntimeRegistry&) = delete;

  static TabRuntimeRegistry& shared();
  // Replaces the shared registry; none puts the process's own back. The
  // caller keeps it alive while installed.
  static void install(TabRuntimeRegistry* registry);

  // The pane's runtime, made when the pane's terminal has a foreground
  // group; none when it has no such group and none was made before.
  std::shared_ptr<TabRuntime> runtime(const std::shared_ptr<SurfaceViewModel>& view);
  std::shared_ptr<TabRuntime> existingRuntime(const SurfaceViewModel& view) const;
  std::shared_ptr<TabRuntime> existingRuntime(const UUID& surfaceId) const;
  // The registered runtime at that address (a notice's sender); none for
  // anything else.
  std::shared_ptr<TabRuntime> runtimeAt(const void* runtime) const;
  std::vector<std::string> allWorkingDirectories() const;

  // Made with each new runtime from now on; none makes none.
  DetectorMaker makeDetector;

  void tick();
  // Samples no more and waits for the pass in flight, whose results then
  // land on the main queue while it still lives: for the end of the
  // application, before its main queue goes.
  void stopSampling();
  static PollTier pollTier(const SurfaceViewModel& view);

  // The shell reported a command's end in `view`'s pane.
  void handleCoreCommandFinished(const SurfaceViewModel& view, const UserInfo& info);
  void handleSurfaceFocus(const SurfaceViewModel& view);
  void checkLongCommand(const TabRuntime& runtime, const UserInfo& info);

  bool tickInFlight() const { return tick_in_flight_; }
  std::uint64_t tickCount() const { return tick_count_; }
  bool timerRunning() const { return static_cast<bool>(timer_); }
  std::size_t entryCount() const { return entries_.size(); }

  // What a tick hands the pass for one pane. The core surface is held so
  // that it stays while the pass reads it.
  struct Snap {
    UUID surfaceId;
    std::int32_t shellPid = 0;
    std::shared_ptr<Surface> model;
    std::optional<std::string> pwd;
  };
  struct Sampled {
    UUID surfaceId;
    TabRuntimeUpdate update;
    // Cumulative CPU time of the whole tree.
    std::uint64_t cpuTotalNs = 0;
  };

  // The pass's steps (TabRuntimeSampling.cpp), public for their tests.
  std::map<UUID, std::int32_t> readForegroundGroups(const std::vector<Snap>& snaps) const;
  Sampled samplePane(const Snap& snap, const std::map<UUID, std::int32_t>& foreground,
                     const ProcessSampler::ChildrenMap& children) const;
  static std::optional<std::string> venvLabel(const std::map<std::string, std::string>* environment);
  // On the main thread: the CPU percentages from the previous samples, then
  // the updates; a pane gone meanwhile is skipped.
  void applySamples(const std::vector<Sampled>& results);
  // One result at `now`: its CPU total against the runtime's previous one
  // becomes the update's percentage, then the runtime applies it.
  static void applySample(TabRuntime& runtime, TabRuntimeUpdate update, std::uint64_t cpuTotalNs,
                          std::chrono::steady_clock::time_point now);
  // The percentage of one core between two samples, clamped to 0…999.
  static double cpuPercent(const std::optional<TabRuntime::SamplePoint>& previous, TabRuntime::SamplePoint current);

 private:
  struct Entry {
    std::shared_ptr<TabRuntime> runtime;
    std::weak_ptr<SurfaceViewModel> surface;
    std::shared_ptr<AgentActivityDetector> agentDetector;
    Connection bell = {};
    std::uint64_t lastSampledTick = 0;
    PollTier cachedTier = PollTier::background;
    std::uint64_t tierRefreshedAtTick = 0;
  };
  // The passes still on the worker threads, for the destructor to wait.
  struct PassCount {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
  };

  Entry makeEntry(std::shared_ptr<TabRuntime> runtime, std::shared_ptr<AgentActivityDetector> detector,
                  const std::shared_ptr<SurfaceViewModel>& view);
  void observeBell(Entry& entry, const std::shared_ptr<SurfaceViewModel>& view);
  std::int32_t shellOf(std::int32_t foregroundGroup) const;
  void startTimerIfNeeded();
  void pruneDeadEntries();
  const Entry* entryOf(const void* view) const;
  // Keeps the runtime's working directory with the pane's, and tells the
  // manifest of a new one.
  void syncPwd(TabRuntime& runtime, const std::optional<std::string>& pwd) const;
  void sample(std::vector<Snap> snaps);

  Services services_;
  MainQueue& queue_;
  std::map<UUID, Entry> entries_;
  TimerId timer_;
  Subscriptions notifications_;
  bool tick_in_flight_ = false;
  bool stopped_ = false;
  std::uint64_t tick_count_ = 0;
  // Held weakly by the passes: gone, their results are dropped.
  std::shared_ptr<TabRuntimeRegistry*> lifeline_;
  std::shared_ptr<PassCount> passes_ = std::make_shared<PassCount>();
  SerialQueue foreground_queue_{std::string(foregroundQueueLabel)};
};

}  // namespace vorlix
