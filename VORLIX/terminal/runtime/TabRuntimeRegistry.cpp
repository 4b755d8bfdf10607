/*
 * Keeps one entry per pane, samples the panes on a timer and routes their notices. runtime() makes
 * an entry and starts the timer; tick() drops entries whose pane is gone, picks those due by their
 * tier and hands them to sample() as one pass, with no second pass while one is in flight. Notices
 * of finished commands, focus and bells arrive through observers and end as flags on the runtime
 * or as a long-command notice. Entries point to their panes weakly, which is how a closed pane is
 * noticed.
 */
#include "terminal/runtime/TabRuntimeRegistry.h"

#include <utility>

#include "base/AgentJSONValue.h"
#include "base/MainThread.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/manifest/SurfaceManifestKeys.h"
#include "terminal/manifest/SurfaceManifestStore.h"
#include "terminal/runtime/LongCommandNotifier.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

// Not owned; while it is null, shared() falls back to its own instance.
TabRuntimeRegistry* installed_registry = nullptr;

// The controller of the pane's window: the one the pane names, else the
// first whose tree holds it.
const BaseTerminalController* controllerOf(const SurfaceViewModel& view) {
  // A context that is null or of another type leads on to the search, which may visit the panes of
  // every window. tick() keeps the resulting tier for several ticks instead of asking each time.
  if (const auto* named = dynamic_cast<const BaseTerminalController*>(view.windowContext)) return named;
  for (const PlatformWindow* const window : WindowSystem::shared().windows()) {
    const BaseTerminalController* const controller = BaseTerminalController::controllerOf(*window);
    if (controller == nullptr) continue;
    for (const std::shared_ptr<SurfaceViewModel>& pane : controller->surfaceTree.get()) {
      if (pane.get() == &view) return controller;
    }
  }
  return nullptr;
}

}  // namespace

TabRuntimeRegistry::TabRuntimeRegistry(Services services)
    : services_(std::move(services)), queue_(MainQueue::shared()),
      lifeline_(std::make_shared<TabRuntimeRegistry*>(this)) {
  notifications_.observe(TabRuntime::commandFinishedNotice, nullptr, [this](const Notification& notice) {
    for (const auto& [id, entry] : entries_) {
      // The sender is a runtime's address, so a notice from a runtime outside this registry
      // matches nothing and is ignored.
      if (entry.runtime.get() == notice.sender) return checkLongCommand(*entry.runtime, notice.userInfo);
    }
  });
  notifications_.observe("vorlix.commandFinished", nullptr, [this](const Notification& notice) {
    // Here the sender is the pane, not its runtime. The locked pointer keeps the pane alive while
    // the report is handled.
    if (const Entry* const entry = entryOf(notice.sender)) {
      if (const std::shared_ptr<SurfaceViewModel> view = entry->surface.lock()) {
        handleCoreCommandFinished(*view, notice.userInfo);
      }
    }
  });
  notifications_.observe("VORLIX.Surface.didFocus", nullptr, [this](const Notification& notice) {
    if (const Entry* const entry = entryOf(notice.sender)) {
      if (const std::shared_ptr<SurfaceViewModel> view = entry->surface.lock()) handleSurfaceFocus(*view);
    }
  });
}

TabRuntimeRegistry::~TabRuntimeRegistry() {
  // Released before the wait, so that a pass ending meanwhile already finds it gone.
  lifeline_.reset();
  stopSampling();
}

void TabRuntimeRegistry::stopSampling() {
  // Not reset afterwards: startTimerIfNeeded() checks it, so a runtime made later does not bring
  // the timer back.
  stopped_ = true;
  if (timer_) queue_.cancel(std::exchange(timer_, {}));
  std::unique_lock hold(passes_->mutex);
  // The predicate covers passes that ended before the wait as well as spurious wake-ups. The
  // calling thread blocks here, so a pass must not itself wait for that thread.
  passes_->ended.wait(hold, [this] { return passes_->running == 0; });
}

TabRuntimeRegistry& TabRuntimeRegistry::shared() {
  if (installed_registry != nullptr) return *installed_registry;
  // Never released: passes and timers may still name it at exit.
  static TabRuntimeRegistry* const own = new TabRuntimeRegistry();
  return *own;
}

void TabRuntimeRegistry::install(TabRuntimeRegistry* registry) { installed_registry = registry; }

std::shared_ptr<TabRuntime> TabRuntimeRegistry::runtime(const std::shared_ptr<SurfaceViewModel>& view) {
  assertMainThread("TabRuntimeRegistry::runtime");
  const nimbrel_surface_t surface = view->surface();
  const std::int32_t group = surface != nullptr ? services_.foregroundGroup(surface) : 0;
  const auto found = entries_.find(view->id);
  // Without a foreground group there is no process to find the shell from, so nothing new is made;
  // a runtime made earlier is still returned.
  if (group <= 0) return found != entries_.end() ? found->second.runtime : nullptr;
  if (found != entries_.end()) {
    Entry& entry = found->second;
    // A pane id can come back with a new view object before a tick has pruned the entry. The
    // runtime and detector carry over with their state, while the bell is observed anew and the
    // zeroed tick fields make the pane due at once.
    if (entry.surface.expired()) entry = makeEntry(entry.runtime, entry.agentDetector, view);
    if (entry.agentDetector) entry.agentDetector->refreshAgentBinding();
    return entry.runtime;
  }
  auto runtime = std::make_shared<TabRuntime>(shellOf(group), view->id);
  runtime->setPwd(view->pwd.get());
  std::shared_ptr<AgentActivityDetector> detector = makeDetector ? makeDetector(*runtime, *view) : nullptr;
  entries_.emplace(view->id, makeEntry(runtime, std::move(detector), view));
  // The timer stops when no entries are left, so a new entry may have to start it again.
  startTimerIfNeeded();
  return runtime;
}

// The shell leads its terminal's session. The group in the foreground when
// the runtime is made is most often the shell's own, but may be a command
// the shell runs as it starts, which would pass for a job ever after.
std::int32_t TabRuntimeRegistry::shellOf(std::int32_t foregroundGroup) const {
  // With group 512 in session 500 the result is 500. If the process cannot be opened or shows no
  // session, the group itself, 512, is taken as the shell.
  const std::unique_ptr<ProcessTable::Process> process = services_.processes->open(foregroundGroup);
  const std::optional<TaskInfo> task = process != nullptr ? process->taskInfo() : std::nullopt;
  return task && task->session > 0 ? task->session : foregroundGroup;
}

TabRuntimeRegistry::Entry TabRuntimeRegistry::makeEntry(std::shared_ptr<TabRuntime> runtime,
                                                        std::shared_ptr<AgentActivityDetector> detector,
                                                        const std::shared_ptr<SurfaceViewModel>& view) {
  Entry entry{.runtime = std::move(runtime), .surface = view, .agentDetector = std::move(detector)};
  observeBell(entry, view);
  return entry;
}

void TabRuntimeRegistry::observeBell(Entry& entry, const std::shared_ptr<SurfaceViewModel>& view) {
  // Delivered on a later turn, the value the bell has now among them.
  entry.bell = view->bell.observe(
      [&queue = queue_, weakView = std::weak_ptr(view), runtime = entry.runtime](bool ringing) {
        if (!ringing) return;
        // Focus is read when the posted task runs, not when the bell rings. The pane is captured
        // weakly because its own bell holds this callback, and a strong pointer would let the pane
        // keep itself alive.
        queue.post([weakView, runtime] {
          const std::shared_ptr<SurfaceViewModel> pane = weakView.lock();
          if (pane != nullptr && !pane->focused) runtime->markUnread();
        });
      });
}

std::shared_ptr<TabRuntime> TabRuntimeRegistry::existingRuntime(const SurfaceViewModel& view) const {
  return existingRuntime(view.id);
}

std::shared_ptr<TabRuntime> TabRuntimeRegistry::existingRuntime(const UUID& surfaceId) const {
  const auto found = entries_.find(surfaceId);
  return found != entries_.end() ? found->second.runtime : nullptr;
}

std::shared_ptr<TabRuntime> TabRuntimeRegistry::runtimeAt(const void* runtime) const {
  for (const auto& [id, entry] : entries_) {
    // Only the address is compared; the argument is not dereferenced.
    if (entry.runtime.get() == runtime) return entry.runtime;
  }
  return nullptr;
}

std::vector<std::string> TabRuntimeRegistry::allWorkingDirectories() const {
  std::vector<std::string> directories;
  for (const auto& [id, entry] : entries_) {
    if (const std::optional<std::string>& pwd = entry.runtime->pwd.get()) directories.push_back(*pwd);
  }
  return directories;
}

const TabRuntimeRegistry::Entry* TabRuntimeRegistry::entryOf(const void* view) const {
  // Needed because an expired entry locks to a null pointer, which would otherwise match a null
  // argument. The returned pointer is good only until its entry is erased.
  if (view == nullptr) return nullptr;
  for (const auto& [id, entry] : entries_) {
    if (const std::shared_ptr<SurfaceViewModel> pane = entry.surface.lock(); pane.get() == view) return &entry;
  }
  return nullptr;
}

void TabRuntimeRegistry::startTimerIfNeeded() {
  if (timer_ || stopped_) return;
  timer_ = queue_.startTimer(tickInterval, true, [this] { tick(); });
}

void TabRuntimeRegistry::pruneDeadEntries() {
  std::erase_if(entries_, [](const auto& item) { return item.second.surface.expired(); });
}

void TabRuntimeRegistry::tick() {
  pruneDeadEntries();
  if (entries_.empty()) {
    // The id is emptied as well, since startTimerIfNeeded() takes a set id for a running timer.
    queue_.cancel(timer_);
    timer_ = {};
    return;
  }
  // Returns before counting, so tick_count_ stands still while a pass is in flight and the
  // sampling intervals stretch with it.
  if (tick_in_flight_) return;
  ++tick_count_;
  std::vector<Snap> snaps;
  for (auto& [id, entry] : entries_) {
    const std::shared_ptr<SurfaceViewModel> view = entry.surface.lock();
    if (view == nullptr || view->surfaceModel == nullptr) continue;
    // Counting starts at 1, which leaves 0 free to mean "not yet". A tier looked up at tick 3 is
    // looked up again at tick 7, so a pane brought to the front may keep its slower rate for a few
    // ticks.
    if (entry.tierRefreshedAtTick == 0 || tick_count_ - entry.tierRefreshedAtTick >= tierLifetime) {
      entry.cachedTier = pollTier(*view);
      entry.tierRefreshedAtTick = tick_count_;
    }
    // The tier is used as an index, so the enumerators and tierInterval must keep the same order.
    const std::uint64_t interval = tierInterval[static_cast<std::size_t>(entry.cachedTier)];
    // A sibling tab sampled at tick 5 is due again at tick 9, which is 6 s later at 1.5 s a tick.
    if (entry.lastSampledTick != 0 && tick_count_ - entry.lastSampledTick < interval) continue;
    syncPwd(*entry.runtime, view->pwd.get());
    entry.lastSampledTick = tick_count_;
    snaps.push_back({.surfaceId = id, .shellPid = entry.runtime->shellPid, .model = view->surfaceModel,
                     .pwd = view->pwd.get()});
  }
  // Leaves the in-flight flag down when nothing is due; raised without a pass, it would hold back
  // the ticks that follow.
  if (snaps.empty()) return;
  tick_in_flight_ = true;
  sample(std::move(snaps));
}

void TabRuntimeRegistry::syncPwd(TabRuntime& runtime, const std::optional<std::string>& pwd) const {
  if (runtime.pwd.get() == pwd) return;
  runtime.setPwd(pwd);
  // A directory that is missing or empty still updates the runtime, but the manifest keeps the
  // last one written.
  if (!pwd || pwd->empty()) return;
  (void)SurfaceManifestStore::shared().write(
      runtime.surfaceId, {{"pwd", AgentJSONValue::string(SurfaceManifestKeys::clamp("pwd", *pwd))}},
      SurfaceManifestSource::derived, false);
}

TabRuntimeRegistry::PollTier TabRuntimeRegistry::pollTier(const SurfaceViewModel& view) {
  const BaseTerminalController* const controller = controllerOf(view);
  if (controller == nullptr) return PollTier::background;
  // Being in front decides first, even for a window with a single tab. A lone tab that is not in
  // front counts as background, not as a sibling.
  if (controller->isFrontTab.get()) return PollTier::foreground;
  return controller->tabCount() >= 2 ? PollTier::siblingTab : PollTier::background;
}

void TabRuntimeRegistry::handleCoreCommandFinished(const SurfaceViewModel& view, const UserInfo& info) {
  const std::optional<int> exitCode = info.get<int>("exit_code");
  if (!exitCode) return;
  // A missing duration becomes 0, which recordCommandFinished() treats as unknown, whereas a
  // missing exit code drops the report altogether.
  const std::uint64_t duration = info.get<std::uint64_t>("duration_ns").value_or(0);
  const std::shared_ptr<TabRuntime> runtime = existingRuntime(view.id);
  if (runtime == nullptr) return;
  runtime->recordCommandFinished(*exitCode, duration);
  // Output in the focused pane is not marked unread, though a non-zero exit code has already
  // marked it dirty.
  if (!view.focused) runtime->markUnread();
}

void TabRuntimeRegistry::handleSurfaceFocus(const SurfaceViewModel& view) {
  if (const std::shared_ptr<TabRuntime> runtime = existingRuntime(view.id)) runtime->clearUnread();
}

void TabRuntimeRegistry::checkLongCommand(const TabRuntime& runtime, const UserInfo& info) {
  const std::optional<double> duration = info.get<double>("duration");
  const std::optional<std::string> command = info.get<std::string>("command");
  if (!duration || !command) return;
  // Looked up at each finished command rather than stored, so the shared notifier is not touched
  // before one is needed.
  LongCommandNotifier& notifier =
      services_.longCommands != nullptr ? *services_.longCommands : LongCommandNotifier::shared();
  // The threshold itself counts: with a threshold of 10 s, a command of exactly 10.0 s is
  // announced and one of 9.9 s is not.
  if (*duration >= notifier.thresholdSeconds()) notifier.notify(*command, runtime.surfaceId, *duration);
}

}  // namespace vorlix
