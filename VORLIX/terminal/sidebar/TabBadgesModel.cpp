/*
 * Derives a tab's signs and tooltip from one activity summary, keeping no state of its own. The
 * signs and the tooltip lines test the same conditions in the same order, except that the agent's
 * line is left out when idle while its sign stays. The tooltip joins those lines.
 */
#include "terminal/sidebar/TabBadgesModel.h"

#include "base/SharedDateFormats.h"

namespace vorlix {

std::vector<TabBadge> TabBadgesModel::badges() const {
  std::vector<TabBadge> list;
  if (summary.hasUnreadOutput) list.push_back(TabBadge::unread);
  if (summary.isDirty) list.push_back(TabBadge::attention);
  list.push_back(TabBadge::agent);
  if (summary.runningSince && spinnerEligible) list.push_back(TabBadge::spinner);
  // Presence is tested, not the value, so a stored code of 0 would be listed as well.
  if (summary.failedExitCode) list.push_back(TabBadge::exitCode);
  return list;
}

std::optional<std::string> TabBadgesModel::agentLine(AgentActivityState state, const std::optional<std::string>& reason) {
  // Idle is tested before the reason, so a reason left over from earlier work is not shown.
  if (state == AgentActivityState::idle) return std::nullopt;
  if (reason) return *reason;
  switch (state) {
    case AgentActivityState::working: return "Agent is working";
    case AgentActivityState::waitingInput: return "Agent is waiting for input";
    case AgentActivityState::error: return "Agent reported an error";
    case AgentActivityState::idle: break;
  }
  return std::nullopt;
}

std::string TabBadgesModel::runningSinceLine(Date start) {
  return "Running since " + formatDate(SharedDateFormat::mediumTime, start);
}

std::vector<std::string> TabBadgesModel::tooltipLines() const {
  std::vector<std::string> lines;
  if (summary.hasUnreadOutput) lines.emplace_back("New output since this tab was focused");
  if (summary.isDirty) lines.emplace_back("This tab needs attention — last command failed or was flagged");
  if (auto agent = agentLine(summary.agentState, summary.agentReason)) lines.push_back(std::move(*agent));
  if (summary.runningSince && spinnerEligible) lines.push_back(runningSinceLine(*summary.runningSince));
  if (summary.failedExitCode) lines.push_back("Last command exited with code " + std::to_string(*summary.failedExitCode));
  return lines;
}

std::string TabBadgesModel::tooltip() const {
  std::string text;
  for (const std::string& line : tooltipLines()) {
    // The break goes before each line but the first, so the text never ends in one.
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace vorlix
