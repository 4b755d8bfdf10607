#pragma once

// A project store of a test's own whose worktree runner is scripted, whose
// git state probes for real and logs the folders of each batch, and whose
// windows each have an agent that records what it is told.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/UUID.h"
#include "platform/testing/FakeApplicationActivity.h"
#include "projects/WorkspaceForgetting.h"
#include "projects/git/ProjectGitState.h"
#include "projects/testing/ProjectStoreFixture.h"
#include "projects/testing/ScriptedWorktreeRunner.h"
#include "terminal/testing/RecordedSidebarPanels.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix::testing {

// Logs each forgetting, one line apiece.
class RecordedForgetting final : public WorkspaceForgetting {
 public:
  RecordedForgetting() { add(*this); }
  ~RecordedForgetting() override { remove(*this); }
  RecordedForgetting(const RecordedForgetting&) = delete;
  RecordedForgetting& operator=(const RecordedForgetting&) = delete;

  void removeWorkspace(const UUID& workspaceId, const UUID& projectId) override;
  void removeScope(const BrowserScope& scope) override;
  void removeSidebarScope(const UUID& projectId, const UUID& workspaceId) override;

  std::vector<std::string> log;
};

struct WorkspaceStoreFixture : ProjectStoreFixture {
  WorkspaceStoreFixture();
  ~WorkspaceStoreFixture() override;

  // Loads the planted list, settled, with git state over it.
  void load();
  ProjectStore::Services workspaceServices();
  // Runs the queue until the task is done, at most 10 s.
  template <class Handle>
  void finish(Handle& handle) {
    ASSERT_TRUE(windows.queue.runUntil([&] { return handle.isDone(); }, std::chrono::seconds(10)));
  }
  // A window scoped to the project and workspace, with its agent in `agentProject`.
  std::shared_ptr<TerminalController> window(std::optional<UUID> projectId, std::optional<UUID> workspaceId,
                                             std::optional<UUID> agentProject = std::nullopt,
                                             std::optional<SurfaceTree> tree = std::nullopt);
  RecordedAgentManager& agentOf(const TerminalController& controller) const;
  // The folders each probe batch took, sorted, since the last call.
  std::vector<std::vector<std::string>> takeProbedFolders();
  // Until every batch the state launched has answered.
  void settleProbes();

  ScriptedWorktreeRunner runner;
  FakeApplicationActivity activity{false};
  NotificationCenter center;
  std::optional<ProjectStore> store;
  std::unique_ptr<ProjectGitState> git;
  std::vector<std::vector<std::string>> probedFolders;
  int probesRunning = 0;
  RecordedForgetting forgetting;
  // The store's removal steps, none installed unless a test does.
  ProjectRemoval removal;
  PanelLog panelLog = std::make_shared<std::vector<std::string>>();

 private:
  std::map<const TerminalController*, std::shared_ptr<RecordedAgentViewModel>> agents_;
  std::optional<UUID> next_agent_project_;
};

}  // namespace vorlix::testing
