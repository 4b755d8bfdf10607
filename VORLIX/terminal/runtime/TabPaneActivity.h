#pragma once

// One window tab's panes folded into one summary: the strongest agent state
// with its reason, since when a plain command runs, the unread and
// attention flags, the first failed exit code, the pane count and the pane
// whose manifest the tab shows. These are the pure steps of that fold.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/UUID.h"
#include "terminal/runtime/AgentActivityState.h"

namespace vorlix {

class TabRuntime;
struct SurfaceManifestSnapshot;

class TabPaneActivity {
 public:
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

  static PaneState paneState(const TabRuntime& runtime);
  static ManifestPane manifestPane(const SurfaceManifestSnapshot& snapshot, Date now);
  // `focused` is visited first; the summary has no manifest pane.
  static Summary summarize(const std::vector<PaneState>& states, std::optional<std::size_t> focused);
  // The first flagged pane, else the first with live progress, else the
  // first renderable one, visiting `focused` first.
  static std::optional<UUID> chooseManifestPane(const std::vector<ManifestPane>& panes,
                                                std::optional<std::size_t> focused);
};

}  // namespace vorlix
