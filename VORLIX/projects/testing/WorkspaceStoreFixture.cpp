#include "projects/testing/WorkspaceStoreFixture.h"

#include <algorithm>
#include <utility>

#include "projects/git/ProjectGitProbeEngine.h"

namespace vorlix::testing {
namespace {

using Results = std::vector<ProjectGitProbeResult>;

std::string text(const std::optional<UUID>& id) { return id ? id->string() : std::string("none"); }

Task<Results> logAndProbe(WorkspaceStoreFixture* fixture, std::vector<ProjectGitProbe> probes,
                          std::optional<std::string> gitPath) {
  std::vector<std::string> folders;
  for (const ProjectGitProbe& probe : probes) folders.push_back(probe.folder);
  std::ranges::sort(folders);
  fixture->probedFolders.push_back(std::move(folders));
  ++fixture->probesRunning;
  Results results = co_await ProjectGitProbeEngine::run(std::move(probes), std::move(gitPath));
  --fixture->probesRunning;
  co_return results;
}

Task<std::optional<std::string>> findRealGit() { co_return WorktreeRunner::gitExecutablePath(); }

// The right sidebar of a fixture window: its agent, and no tab selection.
class AgentSidebar final : public TerminalController::RightSidebarModel {
 public:
  explicit AgentSidebar(std::shared_ptr<RecordedAgentViewModel> agent) : agent_(std::move(agent)) {}
  void setSelectedTab(RightSidebarTab /*tab*/) override {}
  AgentSidebarViewModel* agentViewModel() const override { return agent_.get(); }

 private:
  std::shared_ptr<RecordedAgentViewModel> agent_;
};

}  // namespace

void RecordedForgetting::removeWorkspace(const UUID& workspaceId, const UUID& projectId) {
  log.push_back("sessions " + projectId.string() + " " + workspaceId.string());
}

void RecordedForgetting::removeScope(const BrowserScope& scope) {
  log.push_back("saved " + text(scope.projectId) + " " + text(scope.workspaceId) + " " + text(scope.tabId));
}

void RecordedForgetting::removeSidebarScope(const UUID& projectId, const UUID& workspaceId) {
  log.push_back("sidebar " + projectId.string() + " " + workspaceId.string());
}

WorkspaceStoreFixture::WorkspaceStoreFixture() {
  TerminalController::installSidebarModelsMaker([this](TerminalController& controller) {
    std::shared_ptr<RecordedAgentViewModel> agent =
        SidebarVMBase::make<RecordedAgentViewModel>(std::exchange(next_agent_project_, std::nullopt), panelLog);
    agents_[&controller] = agent;
    return TerminalController::SidebarModels{nullptr, std::make_unique<AgentSidebar>(agent)};
  });
}

WorkspaceStoreFixture::~WorkspaceStoreFixture() {
  settleProbes();
  git.reset();
  store.reset();
  TerminalController::installSidebarModelsMaker(nullptr);
}

ProjectStore::Services WorkspaceStoreFixture::workspaceServices() {
  ProjectStore::Services made = services();
  made.worktrees = &runner;
  made.gitState = [this] { return git.get(); };
  made.removal = &removal;
  return made;
}

void WorkspaceStoreFixture::load() {
  store.emplace(workspaceServices());
  settle(*store);
  ProjectGitState::Services services{
      .projects = &store->projects,
      .currentProjectId = &store->currentProjectId,
      .workingDirectories = [] { return std::vector<std::string>{}; },
      .senderDirectory = [](const void*) { return std::optional<std::string>(); },
      .activity = &activity,
      .watcher = nullptr,
      .runProbes =
          [this](std::vector<ProjectGitProbe> probes, std::optional<std::string> gitPath) {
            return logAndProbe(this, std::move(probes), std::move(gitPath));
          },
      .findGit = findRealGit,
      .environment = &environment,
      .queue = &windows.queue,
      .notifications = &center,
  };
  git = std::make_unique<ProjectGitState>(std::move(services));
  windows.queue.runUntilIdle();
}

std::shared_ptr<TerminalController> WorkspaceStoreFixture::window(std::optional<UUID> projectId,
                                                                  std::optional<UUID> workspaceId,
                                                                  std::optional<UUID> agentProject,
                                                                  std::optional<SurfaceTree> tree) {
  next_agent_project_ = agentProject;
  std::shared_ptr<TerminalController> controller = windows.open(std::nullopt, std::move(tree));
  controller->projectScope().projectId.set(projectId);
  controller->projectScope().workspaceId.set(workspaceId);
  return controller;
}

RecordedAgentManager& WorkspaceStoreFixture::agentOf(const TerminalController& controller) const {
  return agents_.at(&controller)->agent;
}

std::vector<std::vector<std::string>> WorkspaceStoreFixture::takeProbedFolders() {
  settleProbes();
  return std::exchange(probedFolders, {});
}

void WorkspaceStoreFixture::settleProbes() {
  EXPECT_TRUE(windows.queue.runUntil([this] { return probesRunning == 0; }, std::chrono::seconds(10)));
  windows.queue.runUntilIdle();
}

}  // namespace vorlix::testing
