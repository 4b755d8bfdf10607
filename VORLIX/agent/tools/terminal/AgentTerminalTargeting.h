#pragma once

// How a terminal tool's "tab_id" and "pane_id" become its pane: a definite
// pane, a refusal written for the model, or no explicit target (the tool
// then asks its context's pane host). Reads the live windows at the moment
// of the call and keeps nothing. Main thread.

#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "agent/model/AgentMode.h"
#include "base/UUID.h"

namespace vorlix {

class SurfaceViewModel;

namespace AgentTerminalTargeting {

// One terminal tab as one resolution saw it.
struct TabSnapshot {
  UUID tabId;
  // In the split tree's leaf order.
  std::vector<UUID> paneIds;
  // May name a pane that already left the tree.
  std::optional<UUID> focusedPaneId;
  // The user's title override, else the focused pane's title.
  std::optional<std::string> title;

  friend bool operator==(const TabSnapshot&, const TabSnapshot&) = default;
};

struct Resolution {
  enum class Kind : std::uint8_t { pane, failure, legacy };
  Kind kind = Kind::legacy;
  std::optional<UUID> paneId;
  // For the model; the calling tool's error result.
  std::string failure;

  static Resolution pane(const UUID& id) { return {Kind::pane, id, {}}; }
  static Resolution failed(std::string text) { return {Kind::failure, std::nullopt, std::move(text)}; }
  static Resolution legacy() { return {}; }

  friend bool operator==(const Resolution&, const Resolution&) = default;
};

// The terminal tools that accept "tab_id" and "pane_id".
const std::set<std::string, std::less<>>& targetedToolNames();

// One snapshot per standard terminal window, in window-list order.
std::vector<TabSnapshot> currentTabs();

// Pure: the two arguments (absent when missing, not text or blank) against
// the snapshots.
Resolution resolve(const std::optional<std::string>& tabId, const std::optional<std::string>& paneId,
                   std::span<const TabSnapshot> tabs);

struct SurfaceResolution {
  std::shared_ptr<SurfaceViewModel> surface;
  Resolution resolution;
};
// The input's target against the current tabs, with its live view; a pane
// that closed in between turns into a failure.
SurfaceResolution resolveSurface(const nlohmann::json& input);
// The live view of the resolved pane; none for a failure or legacy.
std::shared_ptr<SurfaceViewModel> targetSurface(const nlohmann::json& input);

// "Open tabs: <id> (“title”), …, and N more." over the first `limit` tabs.
std::string openTabsSummary(std::span<const TabSnapshot> tabs, int limit);

// Why a writing tool may not drive a tab of a project in that mode; none
// when it may.
std::optional<std::string> modeRefusal(std::string_view toolName, bool writes, AgentMode mode,
                                       const std::optional<std::string>& projectName);

}  // namespace AgentTerminalTargeting
}  // namespace vorlix
