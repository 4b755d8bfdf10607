#pragma once

// What a tab's status badges show of its activity summary: the signs from
// leading to trailing and the tooltip that spells them out. The agent's
// sign is always listed; an idle agent draws nothing in its place.

#include <optional>
#include <string>
#include <vector>

#include "terminal/runtime/AgentActivityState.h"
#include "terminal/runtime/TabPaneActivity.h"

namespace vorlix {

enum class TabBadge { unread, attention, agent, spinner, exitCode };

struct TabBadgesModel {
  TabPaneActivity::Summary summary = {};
  // The running command has run long enough for the spinner.
  bool spinnerEligible = false;

  std::vector<TabBadge> badges() const;
  std::vector<std::string> tooltipLines() const;
  // The lines joined by newlines; empty with none.
  std::string tooltip() const;

  // Nothing for an idle agent, whatever the reason; else the reason when
  // there is one, else the state's own line.
  static std::optional<std::string> agentLine(AgentActivityState state, const std::optional<std::string>& reason);
  // "Running since " and the start time in the user's medium time style.
  static std::string runningSinceLine(Date start);

  friend bool operator==(const TabBadgesModel&, const TabBadgesModel&) = default;
};

}  // namespace vorlix
