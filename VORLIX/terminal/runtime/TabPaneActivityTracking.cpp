/*
 * Keeps a tab's summary in step with its controller, runtimes and manifests. recompute re-reads
 * panes and focus, rebinds the observers whose targets changed and updates at once; a change in a
 * bound runtime or manifest goes through scheduleUpdate instead, which posts one update and does
 * not re-read the panes. Both ways end in updateSummary, which works from the weak pointers and
 * focus that recompute stored. Queued work and observers hold the activity weakly, so it must be
 * owned by a shared pointer before recompute is called.
 */
#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "bridge/SurfaceViewModel.h"
#include "terminal/manifest/SurfaceManifestStore.h"
#include "terminal/runtime/TabPaneActivity.h"
#include "terminal/runtime/TabRuntimeRegistry.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {

TabPaneActivity::TabPaneActivity(std::weak_ptr<BaseTerminalController> controller)
    : controller_(std::move(controller)) {}

void TabPaneActivity::recompute() {
  const std::shared_ptr<BaseTerminalController> controller = controller_.lock();
  // With the controller gone nothing is rescheduled either, which ends a running chain of retries.
  if (controller == nullptr) return;
  TabRuntimeRegistry& registry = TabRuntimeRegistry::shared();

  std::vector<std::shared_ptr<TabRuntime>> found;
  std::vector<UUID> ids;
  std::set<UUID> missing;
  for (const std::shared_ptr<SurfaceViewModel>& pane : controller->surfaceTree.get()) {
    ids.push_back(pane->id);
    if (std::shared_ptr<TabRuntime> runtime = registry.runtime(pane)) {
      found.push_back(std::move(runtime));
    } else {
      // The pane still stays in `ids`, so its manifest is bound and can be shown before its
      // runtime exists.
      missing.insert(pane->id);
    }
  }
  const std::shared_ptr<SurfaceViewModel> focusedPane = controller->focusedSurface();
  const std::shared_ptr<TabRuntime> focusedRuntime = focusedPane ? registry.runtime(focusedPane) : nullptr;
  const std::optional<UUID> focusedId = focusedPane ? std::optional(focusedPane->id) : std::nullopt;

  // The comparison covers order as well, since the pane order decides ties when the manifest is
  // chosen.
  const bool idsChanged = ids != manifest_ids_;
  if (idsChanged) {
    manifest_ids_ = ids;
    bindManifests(ids);
  }
  // The id is compared besides the runtime because a focus move between two panes without runtimes
  // leaves both runtimes null.
  bool changed = idsChanged || focusedRuntime != focused_.lock() || focusedId != focused_id_;
  if (!sameRuntimes(found)) {
    runtimes_.assign(found.begin(), found.end());
    bindRuntimes(found);
    changed = true;
  }
  if (changed) {
    // Both focus fields must be stored before updateSummary, which reads them. It is called
    // directly, so the caller sees the new summary on return.
    focused_ = focusedRuntime;
    focused_id_ = focusedId;
    updateSummary();
  }
  // This runs even when nothing changed: a retry that finds the same panes missing must still set
  // up the next one.
  scheduleRetry(std::move(missing));
}

bool TabPaneActivity::sameRuntimes(const std::vector<std::shared_ptr<TabRuntime>>& list) const {
  // Lengths and positions both count, so panes that swap places are bound again in their new
  // order.
  return std::ranges::equal(runtimes_, list, [](const std::weak_ptr<TabRuntime>& held, const auto& runtime) {
    // A runtime that went counts as a change.
    return held.lock() == runtime;
  });
}

void TabPaneActivity::bindManifests(const std::vector<UUID>& ids) {
  SurfaceManifestStore& store = SurfaceManifestStore::shared();
  manifests_.clear();
  std::vector<Connection> connections;
  const std::weak_ptr<TabPaneActivity> weak = weak_from_this();
  const auto update = [weak](auto&&...) {
    if (const std::shared_ptr<TabPaneActivity> self = weak.lock()) self->scheduleUpdate();
  };
  for (const UUID& id : ids) {
    const std::shared_ptr<SurfaceManifest> manifest = store.manifest(id);
    manifests_.push_back(manifest);
    // The snapshot and the manifest itself each have a change signal, and both lead to the same
    // coalesced update.
    connections.push_back(manifest->snapshot.changed.connect(update));
    connections.push_back(manifest->changed.connect(update));
  }
  // The old connections are held until the new ones exist, then replaced together.
  manifest_connections_ = std::move(connections);
}

void TabPaneActivity::bindRuntimes(const std::vector<std::shared_ptr<TabRuntime>>& list) {
  std::vector<std::vector<Connection>> connections;
  for (const std::shared_ptr<TabRuntime>& runtime : list) connections.push_back(observeRuntime(*runtime));
  runtime_connections_ = std::move(connections);
}

std::vector<Connection> TabPaneActivity::observeRuntime(TabRuntime& runtime) {
  const std::weak_ptr<TabPaneActivity> weak = weak_from_this();
  const auto update = [weak](auto&&...) {
    if (const std::shared_ptr<TabPaneActivity> self = weak.lock()) self->scheduleUpdate();
  };
  // Only the values the summary reads: CPU, branch and the rest do not wake it.
  std::vector<Connection> connections;
  connections.push_back(runtime.agentActivityState.changed.connect(update));
  connections.push_back(runtime.agentActivityReason.changed.connect(update));
  connections.push_back(runtime.foregroundStartedAt.changed.connect(update));
  connections.push_back(runtime.foregroundLooksInteractiveIdle.changed.connect(update));
  connections.push_back(runtime.hasUnreadOutput.changed.connect(update));
  connections.push_back(runtime.isDirty.changed.connect(update));
  connections.push_back(runtime.lastExitCode.changed.connect(update));
  return connections;
}

void TabPaneActivity::scheduleUpdate() {
  // The flag stays set from the first change until the posted work runs, so later changes in the
  // burst post nothing.
  if (recompute_scheduled_) return;
  recompute_scheduled_ = true;
  MainQueue::shared().post([weak = weak_from_this()] {
    const std::shared_ptr<TabPaneActivity> self = weak.lock();
    if (self == nullptr) return;
    // Cleared before the update, so that a change raised while the summary is published can post
    // another turn.
    self->recompute_scheduled_ = false;
    self->updateSummary();
  });
}

void TabPaneActivity::updateSummary() {
  std::vector<PaneState> states;
  std::optional<std::size_t> focusedIndex;
  const std::shared_ptr<TabRuntime> focused = focused_.lock();
  for (const std::weak_ptr<TabRuntime>& held : runtimes_) {
    const std::shared_ptr<TabRuntime> runtime = held.lock();
    if (runtime == nullptr) continue;
    // The index counts the states collected so far, not the held runtimes, because gone ones are
    // skipped. For a gone runtime, A and the focused B, the focus is 1.
    if (focused != nullptr && runtime == focused && !focusedIndex) focusedIndex = states.size();
    states.push_back(paneState(*runtime));
  }
  Summary next = summarize(states, focusedIndex);

  const Date now = Date::fromTimePoint(MainQueue::shared().wallNow());
  std::vector<ManifestPane> panes;
  std::optional<std::size_t> focusedManifest;
  for (const std::weak_ptr<SurfaceManifest>& held : manifests_) {
    const std::shared_ptr<SurfaceManifest> manifest = held.lock();
    if (manifest == nullptr) continue;
    panes.push_back(manifestPane(manifest->snapshot.get(), now));
    // Manifests need a focus index of their own, since this list also has panes without a runtime.
    if (focused_id_ && !focusedManifest && panes.back().surfaceId == *focused_id_) focusedManifest = panes.size() - 1;
  }
  next.manifestSurfaceId = chooseManifestPane(panes, focusedManifest);
  // The manifest id must be in place before this comparison; without it a tab with a shown
  // manifest would differ each time and be published needlessly.
  if (next != summary.get()) summary.set(std::move(next));
}

void TabPaneActivity::scheduleRetry(std::set<UUID> missing) {
  MainQueue& queue = MainQueue::shared();
  if (missing.empty()) {
    // The exchange empties retry_ as it cancels, so a later missing pane can start a fresh timer.
    if (retry_) queue.cancel(std::exchange(retry_, {}));
    retry_count_ = 0;
    retry_surfaces_.clear();
    return;
  }
  // A different set of missing panes gets its full number of tries again; the same set keeps its
  // count, also across recomputes from outside.
  if (missing != retry_surfaces_) retry_count_ = 0;
  retry_surfaces_ = std::move(missing);
  // A pending timer is kept rather than restarted, so frequent recomputes cannot keep pushing the
  // retry back.
  if (retry_ || retry_count_ >= maximumRetries) return;
  ++retry_count_;
  retry_ = queue.postAfter(retryDelay, [weak = weak_from_this()] {
    const std::shared_ptr<TabPaneActivity> self = weak.lock();
    if (self == nullptr) return;
    // Must be emptied before recompute, which comes back to scheduleRetry; a leftover id would
    // look like a pending timer and end the chain after one try.
    self->retry_ = {};
    self->recompute();
  });
}

}  // namespace vorlix
