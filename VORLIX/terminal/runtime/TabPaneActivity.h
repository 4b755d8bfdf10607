#pragma once

// One window tab's panes folded into one summary: the strongest agent state
// with its reason, since when a plain command runs, the unread and
// attention flags, the first failed exit code, the pane count and the pane
// whose manifest the tab shows. Bursts of runtime and manifest changes cost
// one update on a later turn of the main queue, and the summary is
// published only when it differs. Panes whose runtime is not there yet are
// looked for again every half second, at most 20 times per set of them.
// Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Connection.h"
#include "base/Date.h"
#include "base/MainQueue.h"
#include "base/Published.h"
#include "base/UUID.h"
#include "terminal/runtime/AgentActivityState.h"

namespace vorlix {

class BaseTerminalController;
class SurfaceManifest;
class TabRuntime;
struct SurfaceManifestSnapshot;

class TabPaneActivity : public std::enable_shared_from_this<TabPaneActivity> {
 public:
  static constexpr int maximumRetries = 20;
  static constexpr std::chrono::milliseconds retryDelay{500};

  struct Summary {
    AgentActivityState agentState = AgentActivityState::idle;
    std::optional<std::string> agentReason = {};
    std::optional<Date> runningSince = {};
    bool hasUnreadOutput = false;
    // A pane needs attention: a command failed or a monitor rule matched.
    bool isDirty = false;
    std::optional<std::int32_t> failedExitCode = {};
    int paneCount = 0;
    std::optional<UUID> manifestSurfaceId = {};

    friend bool operator==(const Summary&, const Summary&) = default;
  };

  // What the summary reads of one pane's runtime.
  struct PaneState {
    AgentActivityState agentState = AgentActivityState::idle;
    std::optional<std::string> agentReason = {};
    std::optional<Date> foregroundStartedAt = {};
    bool looksInteractiveIdle = false;
    bool hasUnreadOutput = false;
    bool isDirty = false;
    std::optional<std::int32_t> lastExitCode = {};

    friend bool operator==(const PaneState&, const PaneState&) = default;
  };

  // What the choice of the shown manifest reads of one pane's manifest.
  struct ManifestPane {
    UUID surfaceId = {};
    bool flagged = false;
    bool hasLiveProgress = false;
    bool renderable = false;

    friend bool operator==(const ManifestPane&, const ManifestPane&) = default;
  };

  explicit TabPaneActivity(std::weak_ptr<BaseTerminalController> controller);
  TabPaneActivity(const TabPaneActivity&) = delete;
  TabPaneActivity& operator=(const TabPaneActivity&) = delete;

  // Re-reads the controller's panes and focus, rebinds what changed and
  // updates the summary at once when anything did.
  void recompute();

  Published<Summary> summary;

  static PaneState paneState(const TabRuntime& runtime);
  static ManifestPane manifestPane(const SurfaceManifestSnapshot& snapshot, Date now);
  // `focused` is visited first; the summary has no manifest pane.
  static Summary summarize(const std::vector<PaneState>& states, std::optional<std::size_t> focused);
  // The first flagged pane, else the first with live progress, else the
  // first renderable one, visiting `focused` first.
  static std::optional<UUID> chooseManifestPane(const std::vector<ManifestPane>& panes,
                                                std::optional<std::size_t> focused);

 private:
  void bindManifests(const std::vector<UUID>& ids);
  void bindRuntimes(const std::vector<std::shared_ptr<TabRuntime>>& list);
  std::vector<Connection> observeRuntime(TabRuntime& runtime);
  void scheduleUpdate();
  void updateSummary();
  void scheduleRetry(std::set<UUID> missing);
  bool sameRuntimes(const std::vector<std::shared_ptr<TabRuntime>>& list) const;

  const std::weak_ptr<BaseTerminalController> controller_;
  std::vector<std::weak_ptr<TabRuntime>> runtimes_;
  std::weak_ptr<TabRuntime> focused_;
  std::vector<std::vector<Connection>> runtime_connections_;
  std::vector<std::weak_ptr<SurfaceManifest>> manifests_;
  std::vector<UUID> manifest_ids_;
  std::optional<UUID> focused_id_;
  std::vector<Connection> manifest_connections_;
  bool recompute_scheduled_ = false;
  TimerId retry_;
  int retry_count_ = 0;
  std::set<UUID> retry_surfaces_;
};

}  // namespace vorlix
