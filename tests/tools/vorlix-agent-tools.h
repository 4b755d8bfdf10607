#pragma once

// The request groups of vorlix-agent-tools, one file each, and the desktop
// they share.

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ToolProjectStore.h"
#include "agent/testing/RecordingAuditLog.h"
#include "agent/testing/ScriptedToolEntries.h"
#include "agent/tools/AgentToolContext.h"
#include "agent/tools/terminal/WindowPaneHost.h"
#include "terminal/testing/PaneInputRecorder.h"
#include "terminal/testing/TerminalWindows.h"

// The test desktop with its live panes and virtual main queue, the project
// store of the environment's folders installed as the windows' directory,
// and the desktop's pane host installed for tool calls; the tool entries the
// requests register and the audit log that keeps what tool calls record.
struct ToolsDesktop {
  ToolsDesktop();
  ~ToolsDesktop();
  ToolsDesktop(const ToolsDesktop&) = delete;
  ToolsDesktop& operator=(const ToolsDesktop&) = delete;

  vorlix::testing::TerminalWindows windows;
  nimbrel::tools::ToolProjectStore projects{windows.queue};
  vorlix::InstalledWindowPaneHost paneHost;
  vorlix::testing::ScriptedToolEntries testTools;
  vorlix::testing::RecordingAuditLog audit;
  // What each pane of a window was sent since it was first seen
  // (vorlix-agent-tools-panes.cpp).
  std::map<vorlix::UUID, std::unique_ptr<vorlix::testing::PaneInputRecorder>> paneInput;
  // Starts recording the panes not recorded yet; run before each request.
  void recordPaneInput();
};

// A request that cannot be answered: {"ok":false,"error":what}.
struct BadRequest : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// toolName and toolNames (vorlix-agent-tools-names.cpp); none for an op of
// another group.
std::optional<nlohmann::json> answerNameRequest(const nlohmann::json& request, ToolsDesktop& desktop);
// addProject, openTab, focus, closePane, run and context
// (vorlix-agent-tools-context.cpp).
std::optional<nlohmann::json> answerContextRequest(const nlohmann::json& request, ToolsDesktop& desktop);
// loadImage and fittedCache (vorlix-agent-tools-images.cpp).
std::optional<nlohmann::json> answerImageRequest(const nlohmann::json& request, ToolsDesktop& desktop);
// readCache (vorlix-agent-tools-files.cpp).
std::optional<nlohmann::json> answerFileRequest(const nlohmann::json& request, ToolsDesktop& desktop);
// assistantPrompt, installGuide and tabPinning (vorlix-agent-tools-guide.cpp).
std::optional<nlohmann::json> answerGuideRequest(const nlohmann::json& request, ToolsDesktop& desktop);
// execute, audit and registerTestTool (vorlix-agent-tools-execute.cpp).
std::optional<nlohmann::json> answerExecuteRequest(const nlohmann::json& request, ToolsDesktop& desktop);
// stagedLines, keepLastLines, sent and readScreenVT
// (vorlix-agent-tools-panes.cpp).
std::optional<nlohmann::json> answerPaneRequest(const nlohmann::json& request, ToolsDesktop& desktop);
// toolCallDecode, recordWord and policy (vorlix-agent-tools-records.cpp).
std::optional<nlohmann::json> answerRecordRequest(const nlohmann::json& request, ToolsDesktop& desktop);

// assemble, budgetedContexts, truncateTail, estimate and gather
// (vorlix-agent-tools-system.cpp).
std::optional<nlohmann::json> answerSystemContextRequest(const nlohmann::json& request, ToolsDesktop& desktop);

// The context of a call as the "context" member of a request gives it
// (vorlix-agent-tools-context.cpp).
vorlix::AgentToolContext contextOf(const nlohmann::json& fields);
