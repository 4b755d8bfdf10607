#pragma once

// vorlix-panes: the panes' stores and models, one JSON request per
// line on standard input and one JSON answer per line on standard output.
// Each group of requests answers those it knows and leaves the others.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Defaults.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/NotificationRecorder.h"
#include "bridge/testing/RecordedAppDelegate.h"
#include "platform/testing/FakeUserNotifications.h"
#include "shell/notifications/VORLIXNotificationCenter.h"
#include "terminal/runtime/TabRuntime.h"
#include "terminal/testing/TerminalWindows.h"

struct AgentPanes;

struct PanesHarness {
  // The fake desktop with the live panes, and its virtual main queue that
  // every store and model of the run posts to.
  vorlix::testing::TerminalWindows windows;
  vorlix::testing::ManualMainQueue& queue = windows.queue;
  std::vector<std::shared_ptr<vorlix::TerminalController>> controllers;
  // What the notification centre sends, kept.
  vorlix::testing::FakeUserNotifications sent;
  vorlix::VORLIXNotificationCenter center{vorlix::Defaults::standard(), queue};
  // The held notices already reported.
  std::size_t heldReported = 0;
  // The runtimes made by request, by pane, and the notices they post.
  std::map<vorlix::UUID, std::unique_ptr<vorlix::TabRuntime>> runtimes;
  vorlix::testing::NotificationRecorder runtimePosts{{vorlix::TabRuntime::commandFinishedNotice}};
  // The application's undo manager, which the archive's deletions use.
  vorlix::testing::RecordedAppDelegate application;
  // The panes of the agent activity requests, made on first use; last, so
  // that they go before the desktop.
  std::shared_ptr<AgentPanes> agentPanes;
};

// The search history and the search over all tabs.
std::optional<nlohmann::json> runSearchRequest(const nlohmann::json& request, PanesHarness& harness);
// Live panes and the notification centre.
std::optional<nlohmann::json> runAttentionRequest(const nlohmann::json& request, PanesHarness& harness);
// Pane runtimes without a registry.
std::optional<nlohmann::json> runRuntimeRequest(const nlohmann::json& request, PanesHarness& harness);
// Tab activity folds, pinned tabs and archived tabs.
std::optional<nlohmann::json> runTabRequest(const nlohmann::json& request, PanesHarness& harness);
// The Queue panel's attachment store.
std::optional<nlohmann::json> runQueueRequest(const nlohmann::json& request, PanesHarness& harness);
// Agent activity detectors over panes of their own.
std::optional<nlohmann::json> runAgentRequest(const nlohmann::json& request, PanesHarness& harness);
