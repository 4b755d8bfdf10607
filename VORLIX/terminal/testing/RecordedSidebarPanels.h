#pragma once

// Sidebar panels of tests and tools that do nothing but record: every panel
// notes in a shared log, by its tab's raw value, each host window it is
// given, and the agent manager notes each call. The manager's state is
// fields the test sets, which its operations change as the real one's do.
// `registerRecordedPanels` registers one for every tab.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "terminal/agents/AgentManager.h"
#include "terminal/agents/AgentSidebarViewModel.h"
#include "terminal/sidebar/RightSidebarPanelRegistry.h"
#include "terminal/sidebar/SidebarVMBase.h"

namespace vorlix::testing {

using PanelLog = std::shared_ptr<std::vector<std::string>>;

class RecordedPanel final : public SidebarVMBase {
 public:
  RecordedPanel(Key key, std::string name, PanelLog log)
      : SidebarVMBase(key), name(std::move(name)), log(std::move(log)) {}

  void setHostWindow(PlatformWindow* window) override {
    SidebarVMBase::setHostWindow(window);
    log->push_back(name);
  }

  const std::string name;
  const PanelLog log;
  // What the registry's factory was given.
  AgentManager* agentManagerAtCreation = nullptr;
};

class RecordedAgentManager final : public AgentManager {
 public:
  explicit RecordedAgentManager(std::optional<UUID> projectId) : project_id_(projectId) {}

  std::optional<UUID> projectId() const override { return project_id_; }
  void setProjectId(std::optional<UUID> projectId) override {
    calls.push_back("project " + (projectId ? projectId->string() : std::string("none")));
    project_id_ = projectId;
    streamingOrProjectChanged.emit();
  }
  void projectIdDidChange(std::optional<UUID> previous) override {
    calls.push_back("project changed from " + (previous ? previous->string() : std::string("none")));
  }
  void switchToSession(const UUID& sessionId, bool reopenCurrent) override {
    calls.push_back("switch " + sessionId.string() + (reopenCurrent ? " reopening" : ""));
  }
  std::optional<AgentSessionIndexEntry> session() const override { return currentSession; }
  bool isStreaming() const override { return streaming; }
  void setStreaming(bool on) {
    streaming = on;
    streamingOrProjectChanged.emit();
  }
  bool hasToolTasksInFlight() const override { return toolTasksRunning; }
  bool isBusy(const UUID& sessionId, bool countQueued) const override {
    const bool shown = currentSession && currentSession->id == sessionId;
    return shown && (streaming || toolTasksRunning || (countQueued && promptsQueued));
  }
  bool autoApprove() const override { return autoApproving; }
  bool sessionReadOnly() const override { return readOnly; }
  void setSessionReadOnly(bool on) override { readOnly = on; }
  bool isLockedDown() const override { return lockedDown; }
  void setLockedDown(bool on) override { lockedDown = on; }
  void setLastError(std::optional<AppError> error) override {
    calls.push_back(error ? "last error " + error->message : std::string("last error none"));
    lastError = std::move(error);
  }

  // Accepts whatever it is sent.
  bool sendWithPairingAuthor(const std::string& prompt) override {
    calls.push_back("send " + prompt);
    return true;
  }
  void startNewChat() override { calls.emplace_back("new chat"); }
  void archiveCurrentSession() override { calls.emplace_back("archive"); }
  void stopTurn() override { calls.emplace_back("stop"); }
  void publishAutoApprove(bool on) override {
    calls.push_back(on ? "auto-approve on" : "auto-approve off");
    autoApproving = on;
  }
  void panicLockdown() override {
    calls.emplace_back("panic");
    lockedDown = true;
  }
  void retryLastReply() override { calls.emplace_back("retry"); }
  void persistPromptQueue() override { calls.emplace_back("persist queue"); }
  void flushPendingSave() override { calls.emplace_back("flush save"); }
  void handleWindowClosing() override { calls.emplace_back("window closing"); }

  std::vector<std::string> calls;
  std::optional<AgentSessionIndexEntry> currentSession;
  bool streaming = false;
  bool toolTasksRunning = false;
  bool promptsQueued = false;
  bool autoApproving = false;
  bool readOnly = false;
  bool lockedDown = false;
  std::optional<AppError> lastError;

 private:
  std::optional<UUID> project_id_;
};

class RecordedAgentViewModel final : public AgentSidebarViewModel {
 public:
  RecordedAgentViewModel(Key key, std::optional<UUID> projectId, PanelLog log)
      : AgentSidebarViewModel(key), agent(projectId), log(std::move(log)) {}

  AgentManager& manager() const override { return agent; }
  void copyChatAsMarkdown() override { agent.calls.emplace_back("copy chat"); }
  void setHostWindow(PlatformWindow* window) override {
    SidebarVMBase::setHostWindow(window);
    log->push_back("agent");
  }

  mutable RecordedAgentManager agent;
  const PanelLog log;
};

// Every tab `only` lets through (all by default) made by a recorded panel
// (the agent's and the browser's by their providers), logging into `log`.
void registerRecordedPanels(RightSidebarPanelRegistry& registry, const PanelLog& log,
                            const std::function<bool(RightSidebarTab)>& only = {});

}  // namespace vorlix::testing
