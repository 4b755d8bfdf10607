/*
 * Maps events to their string names and back through one constexpr table. The row number doubles
 * as the enum value, which a compile-time check enforces, so rawValue indexes straight into the
 * table while the reverse lookup searches it. The list of cases is derived from the same rows and
 * shares their order.
 */
#include "base/AppEvent.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vorlix {

namespace {

// A new event needs its row at the position of its enum value. The names follow no single pattern
// in prefix or case, so they cannot be derived from the enumerator: leftSidebarCollapseChanged is
// vorlix.sidebar.collapseChanged, and two different events have names ending in commandFinished.
constexpr auto events = std::to_array<std::pair<AppEvent, std::string_view>>({
    {AppEvent::agentRequestSearch, "vorlix.agent.requestSearch"},
    {AppEvent::agentRequestArchive, "vorlix.agent.requestArchive"},
    {AppEvent::agentRequestSettings, "vorlix.agent.requestSettings"},
    {AppEvent::agentRequestEditTurn, "vorlix.agent.requestEditTurn"},
    {AppEvent::agentRequestSchedules, "vorlix.agent.requestSchedules"},
    {AppEvent::agentRequestWatchTasks, "vorlix.agent.requestWatchTasks"},
    {AppEvent::agentRequestContextInspector, "vorlix.agent.requestContextInspector"},
    {AppEvent::agentRequestPinnedFiles, "vorlix.agent.requestPinnedFiles"},
    {AppEvent::agentRequestMemory, "vorlix.agent.requestMemory"},
    {AppEvent::agentRequestScratchpad, "vorlix.agent.requestScratchpad"},
    {AppEvent::agentRequestContextScopePanel, "vorlix.agent.requestContextScopePanel"},
    {AppEvent::agentRequestProvidersSheet, "vorlix.agent.requestProvidersSheet"},
    {AppEvent::agentRequestDiffsByFile, "vorlix.agent.requestDiffsByFile"},
    {AppEvent::agentRequestRevealFile, "vorlix.agent.requestRevealFile"},
    {AppEvent::agentRequestTraces, "vorlix.agent.requestTraces"},
    {AppEvent::agentRequestEvalHarness, "vorlix.agent.requestEvalHarness"},
    {AppEvent::agentRequestTelemetry, "vorlix.agent.requestTelemetry"},
    {AppEvent::agentRequestToolWhy, "vorlix.agent.requestToolWhy"},
    {AppEvent::agentKeyboardFocusNextToolCall, "vorlix.agent.keyboard.focusNextToolCall"},
    {AppEvent::agentKeyboardFocusPrevToolCall, "vorlix.agent.keyboard.focusPrevToolCall"},
    {AppEvent::agentKeyboardToggleFocusedToolCall, "vorlix.agent.keyboard.toggleFocusedToolCall"},
    {AppEvent::agentKeyboardCopyFocusedToolCall, "vorlix.agent.keyboard.copyFocusedToolCall"},
    {AppEvent::vorlixReplayHighlight, "vorlix.replayHighlight"},
    {AppEvent::vorlixShowAgentSidebar, "vorlix.showAgentSidebar"},
    {AppEvent::vorlixAgentSidebarShouldAppear, "vorlix.agentSidebarShouldAppear"},
    {AppEvent::tabRuntimeCommandFinished, "VORLIX.TabRuntime.commandFinished"},
    {AppEvent::vorlixSurfaceDidFocus, "VORLIX.Surface.didFocus"},
    {AppEvent::vorlixFocusedSurfaceChanged, "vorlix.focusedSurfaceChanged"},
    {AppEvent::vorlixSurfaceTreeChanged, "vorlix.surfaceTreeChanged"},
    {AppEvent::vorlixCommandFinished, "vorlix.commandFinished"},
    {AppEvent::vorlixCommandRecorded, "vorlix.commandRecorded"},
    {AppEvent::vorlixCommandAnomaly, "vorlix.commandAnomaly"},
    {AppEvent::vorlixToggleProvenanceOverlay, "vorlix.toggleProvenanceOverlay"},
    {AppEvent::vorlixErrorDetected, "vorlix.errorDetected"},
    {AppEvent::vorlixInlineImagePreviewChanged, "vorlix.inlineImagePreviewChanged"},
    {AppEvent::vorlixSidebarFilterFocus, "vorlix.sidebar.filter.focus"},
    {AppEvent::leftSidebarCollapseChanged, "vorlix.sidebar.collapseChanged"},
    {AppEvent::rightSidebarCollapseChanged, "vorlix.rightSidebar.collapseChanged"},
    {AppEvent::terminalSidebarTabFilterChanged, "TerminalSidebar.tabFilterModeChanged"},
    {AppEvent::userOverridesDidChange, "VORLIXUserOverridesDidChange"},
    {AppEvent::userThemeRegistryDidChange, "UserThemeRegistry.didChange"},
    {AppEvent::terminalQueueChanged, "vorlix.terminalQueue.changed"},
    {AppEvent::terminalQueueAborted, "vorlix.terminalQueue.aborted"},
    {AppEvent::onboardingTourFocusRightSidebar, "vorlix.onboarding.tour.focusRightSidebar"},
});

constexpr bool inOrder() {
  for (std::size_t i = 0; i < events.size(); ++i) {
    // The first row must have value 0, the second 1 and so on. Swapping two rows, or inserting an
    // enum case in the middle without its row, makes some value differ from its index.
    if (static_cast<std::size_t>(events[i].first) != i) return false;
  }
  return true;
}
// rawValue relies on this: with a row out of place it would return another event's name.
static_assert(inOrder(), "the table lists every case in order");

constexpr auto cases = [] {
  // Sized from the table, so a new row extends the list without further edits.
  std::array<AppEvent, events.size()> all{};
  std::ranges::transform(events, all.begin(), [](const auto& event) { return event.first; });
  return all;
}();

}  // namespace

// The span refers to a constant with static storage, so it stays valid after the call.
std::span<const AppEvent> allAppEvents() { return cases; }

// The value must be that of a row: agentRequestArchive is 1 and reads the second one. The name
// returned points to a string literal, so it can be kept.
std::string_view rawValue(AppEvent event) { return events[static_cast<std::size_t>(event)].second; }

std::optional<AppEvent> appEventFromRawValue(std::string_view name) {
  // A linear search on the second member of each pair. The match is exact and case-sensitive, so
  // vorlix.surface.didFocus is not found, though VORLIX.Surface.didFocus is.
  const auto found = std::ranges::find(events, name, &std::pair<AppEvent, std::string_view>::second);
  if (found == events.end()) return std::nullopt;
  return found->first;
}

}  // namespace vorlix
