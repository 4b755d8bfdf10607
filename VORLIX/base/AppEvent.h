#pragma once

// The names of the application's own notifications: each case's raw value is
// the name it is posted and observed under. The names are shared by many
// features, so they stay exactly as they are; the order is the order in which
// cases are counted where a case is stored as a small integer.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vorlix {

enum class AppEvent : std::uint8_t {
  agentRequestSearch,
  agentRequestArchive,
  agentRequestSettings,
  agentRequestEditTurn,
  agentRequestSchedules,
  agentRequestWatchTasks,
  agentRequestContextInspector,
  agentRequestPinnedFiles,
  agentRequestMemory,
  agentRequestScratchpad,
  agentRequestContextScopePanel,
  agentRequestProvidersSheet,
  agentRequestDiffsByFile,
  agentRequestRevealFile,
  agentRequestTraces,
  agentRequestEvalHarness,
  agentRequestTelemetry,
  agentRequestToolWhy,
  agentKeyboardFocusNextToolCall,
  agentKeyboardFocusPrevToolCall,
  agentKeyboardToggleFocusedToolCall,
  agentKeyboardCopyFocusedToolCall,
  vorlixReplayHighlight,
  vorlixShowAgentSidebar,
  vorlixAgentSidebarShouldAppear,
  tabRuntimeCommandFinished,
  vorlixSurfaceDidFocus,
  vorlixFocusedSurfaceChanged,
  vorlixSurfaceTreeChanged,
  vorlixCommandFinished,
  vorlixCommandRecorded,
  vorlixCommandAnomaly,
  vorlixToggleProvenanceOverlay,
  vorlixErrorDetected,
  vorlixInlineImagePreviewChanged,
  vorlixSidebarFilterFocus,
  leftSidebarCollapseChanged,
  rightSidebarCollapseChanged,
  terminalSidebarTabFilterChanged,
  userOverridesDidChange,
  userThemeRegistryDidChange,
  terminalQueueChanged,
  terminalQueueAborted,
  onboardingTourFocusRightSidebar,
};

// Every case, in order.
std::span<const AppEvent> allAppEvents();

std::string_view rawValue(AppEvent event);
// Names match exactly, case included.
std::optional<AppEvent> appEventFromRawValue(std::string_view name);

}  // namespace vorlix
