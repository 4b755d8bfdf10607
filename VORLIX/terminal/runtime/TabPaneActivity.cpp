/*
 * Folds the states of a tab's panes into one summary by functions that keep no state of their own.
 * paneState and manifestPane copy what matters from one live object into a small value; summarize
 * and chooseManifestPane then decide over lists of such values. Both visit the focused pane first,
 * so it wins ties, and a focus outside the list counts as none. summarize leaves the manifest pane
 * unset, so the caller has to add the result of chooseManifestPane.
 */
#include "terminal/runtime/TabPaneActivity.h"

#include <numeric>
#include <utility>

#include "terminal/manifest/SurfaceManifestSnapshot.h"
#include "terminal/runtime/TabRuntime.h"

namespace vorlix {
namespace {

// The indices of a list of `count`, the focused one first when it lies
// within the list, the others in their order.
std::vector<std::size_t> visitingOrder(std::size_t count, std::optional<std::size_t> focused) {
  // With a count of 4 and focus 2 the order 0, 1, 2, 3 becomes 2, 0, 1, 3.
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (focused && *focused < count) {
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(*focused));
    order.insert(order.begin(), *focused);
  }
  return order;
}

std::optional<std::string> combinedReason(std::optional<std::string> reason, int others, bool alone) {
  if (alone) return reason;
  std::string text = reason.value_or("Agent activity");
  if (others == 0) return text + " (in another pane)";
  return text + " \u2014 and " + std::to_string(others) + " more pane" + (others == 1 ? "" : "s") + " active";
}

}  // namespace

TabPaneActivity::PaneState TabPaneActivity::paneState(const TabRuntime& runtime) {
  return {
      .agentState = runtime.agentActivityState.get(),
      .agentReason = runtime.agentActivityReason.get(),
      .foregroundStartedAt = runtime.foregroundStartedAt.get(),
      .looksInteractiveIdle = runtime.foregroundLooksInteractiveIdle.get(),
      .hasUnreadOutput = runtime.hasUnreadOutput.get(),
      .isDirty = runtime.isDirty.get(),
      .lastExitCode = runtime.lastExitCode.get(),
  };
}

TabPaneActivity::ManifestPane TabPaneActivity::manifestPane(const SurfaceManifestSnapshot& snapshot, Date now) {
  return {
      .surfaceId = snapshot.surfaceId,
      .flagged = snapshot.attention.flagReason.has_value(),
      .hasLiveProgress = snapshot.progress(now).has_value(),
      .renderable = snapshot.hasContent(now),
  };
}

TabPaneActivity::Summary TabPaneActivity::summarize(const std::vector<PaneState>& states,
                                                    std::optional<std::size_t> focused) {
  Summary summary{.paneCount = static_cast<int>(states.size())};
  if (states.empty()) return summary;
  const std::vector<std::size_t> order = visitingOrder(states.size(), focused);

  std::size_t winner = order.front();
  for (const std::size_t index : order) {
    // The enum's own order is the ranking. The strict comparison keeps the earlier pane on a tie,
    // so two panes in error give the focused one.
    if (states[index].agentState > states[winner].agentState) winner = index;
  }
  if (states[winner].agentState != AgentActivityState::idle) {
    int others = 0;
    for (std::size_t index = 0; index < states.size(); ++index) {
      if (index != winner && states[index].agentState != AgentActivityState::idle) ++others;
    }
    // `winner` is an index into `states`, not into `order`, so it compares directly with the
    // focus. With several panes and no focus this is false, and a single active pane is still
    // described as another one.
    const bool focusedAlone = focused && *focused == winner && others == 0;
    summary.agentState = states[winner].agentState;
    summary.agentReason = combinedReason(states[winner].agentReason, others, states.size() == 1 || focusedAlone);
  }

  // Order does not matter here: the flags are or-ed and the earliest start time wins, so starts at
  // 2000 and 1000 give 1000.
  for (const PaneState& state : states) {
    summary.hasUnreadOutput = summary.hasUnreadOutput || state.hasUnreadOutput;
    summary.isDirty = summary.isDirty || state.isDirty;
    // Agents and interactive programs waiting for keys are not "running".
    if (state.foregroundStartedAt && !state.looksInteractiveIdle && state.agentState == AgentActivityState::idle &&
        (!summary.runningSince || *state.foregroundStartedAt < *summary.runningSince)) {
      summary.runningSince = state.foregroundStartedAt;
    }
  }
  for (const std::size_t index : order) {
    const std::optional<std::int32_t>& code = states[index].lastExitCode;
    // A zero code and an absent one are both passed over, so a focused success does not hide
    // another pane's failure.
    if (code && *code != 0) {
      summary.failedExitCode = code;
      break;
    }
  }
  return summary;
}

std::optional<UUID> TabPaneActivity::chooseManifestPane(const std::vector<ManifestPane>& panes,
                                                        std::optional<std::size_t> focused) {
  const std::vector<std::size_t> order = visitingOrder(panes.size(), focused);
  // The criteria form the outer loop, so a flagged pane in the background beats a focused one that
  // has only progress. Swapping the loops would let the focus outrank the flag.
  for (const bool ManifestPane::*wanted :
       {&ManifestPane::flagged, &ManifestPane::hasLiveProgress, &ManifestPane::renderable}) {
    for (const std::size_t index : order) {
      if (panes[index].*wanted) return panes[index].surfaceId;
    }
  }
  return std::nullopt;
}

}  // namespace vorlix
