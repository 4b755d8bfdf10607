#pragma once

// The sidebar's tests' desktop: terminal windows over stores of the test's
// own, the projects the windows belong to, and a scripted interaction.

#include <unistd.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/ExpiringUndoManager.h"
#include "base/RenderPulse.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/ScriptedInteraction.h"
#include "terminal/agents/AgentManager.h"
#include "terminal/runtime/TabRuntime.h"
#include "terminal/session/SessionStore.h"
#include "terminal/sidebar/RecentFoldersStore.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix::testing {

// The projects the windows belong to, as the project store reports them.
class ListedProjects final : public ProjectDirectory {
 public:
  ListedProjects() { install(this); }
  ~ListedProjects() override { install(nullptr); }
  ListedProjects(const ListedProjects&) = delete;
  ListedProjects& operator=(const ListedProjects&) = delete;

  std::optional<UUID> currentProjectId() const override { return std::nullopt; }
  std::optional<TerminalProject> currentProject() const override { return std::nullopt; }
  std::vector<TerminalProject> projects() const override { return list; }
  std::optional<TerminalProject> project(const UUID& id) const override {
    for (const TerminalProject& listed : list) {
      if (listed.id == id) return listed;
    }
    return std::nullopt;
  }
  std::optional<UUID> pendingSpawnProjectId() const override { return pending; }
  void clearPendingSpawn() override {
    pending.reset();
    changed.emit();
  }
  SnapshotMap gitSnapshots() const override { return snapshots; }
  bool openProjectInNewTab(const UUID& id, const PlatformWindow* window) override {
    openedInNewTab.emplace_back(id, window);
    return opensNewTabs;
  }

  std::vector<TerminalProject> list;
  // What asked for a new tab of a project, and whether one opened.
  std::vector<std::pair<UUID, const PlatformWindow*>> openedInNewTab;
  bool opensNewTabs = false;
  std::optional<UUID> pending;
  SnapshotMap snapshots;
};

inline TerminalProject projectWith(const UUID& id, std::optional<UUID> activeWorkspace) {
  TerminalProject project;
  project.id = id;
  project.name = "p";
  project.activeWorkspaceId = activeWorkspace;
  return project;
}

// Terminal windows over stores of the test's own, with the application's
// undo manager; a pane has a runtime only once the test gives it one.
class SidebarDesktop {
 public:
  SidebarDesktop() {
    RenderPulse::install(&pulse);
    BaseTerminalController::installUndoManager(&undo);
    Interaction::install(interaction);
  }
  ~SidebarDesktop() {
    undo.removeAllActions();
    BaseTerminalController::installUndoManager(nullptr);
    RenderPulse::install(nullptr);
  }
  SidebarDesktop(const SidebarDesktop&) = delete;
  SidebarDesktop& operator=(const SidebarDesktop&) = delete;

  std::shared_ptr<TerminalSidebarViewModel> model() {
    TerminalSidebarViewModel::Services services{
        .defaults = &windows.defaults,
        .center = nullptr,
        .queue = &windows.queue,
        .archives = &archives,
        .sessions = &sessions,
        .pins = &pins,
        .recentFolders = &recents,
        .runtimeOf =
            [this](const std::shared_ptr<SurfaceViewModel>& pane) {
              ++runtimeLookups;
              const auto found = runtimes.find(pane.get());
              return found != runtimes.end() ? found->second : nullptr;
            },
        .activityOf = activityOf,
        .hasImage = {},
        .agentOf =
            [this](const TerminalController& controller) {
              const auto found = agents.find(&controller);
              return found != agents.end() ? found->second : nullptr;
            },
        .now = {},
    };
    return SidebarVMBase::make<TerminalSidebarViewModel>(services);
  }
  // What the hosting view does when it moves into `window`.
  static void attach(TerminalSidebarViewModel& model, PlatformWindow* window) {
    model.setHostWindow(window);
    model.removeWindowObservers();
    model.installWindowObservers();
    model.bindHostScope();
    model.refresh();
  }

  // With `running`, its pane's shell runs and asks before it closes.
  std::shared_ptr<TerminalController> window(bool running = false) {
    std::shared_ptr<SurfaceViewModel> pane = testing::makeShellPane(*windows.app);
    if (!running) pane->surfaceModel = nullptr;
    std::shared_ptr<TerminalController> controller = windows.open(std::nullopt, SurfaceTree(pane));
    view(controller).orderFront();
    return controller;
  }
  // One window of `count` tabs, the first selected; the tab at `running`
  // runs a process.
  std::vector<std::shared_ptr<TerminalController>> tabs(std::size_t count,
                                                        std::optional<std::size_t> running = std::nullopt) {
    std::vector<std::shared_ptr<TerminalController>> made;
    for (std::size_t index = 0; index < count; ++index) {
      made.push_back(window(running == index));
      if (index > 0) view(made[index - 1]).addTabbedWindow(view(made[index]), TabOrdering::above);
    }
    view(made.front()).orderFront();
    settle();
    return made;
  }
  void giveRuntime(const std::shared_ptr<TerminalController>& controller) {
    const SurfaceViewModel* const pane = controller->surfaceTree.get().surfaceAt(0).get();
    runtimes[pane] = std::make_shared<TabRuntime>(100, UUID());
  }
  void settle() { windows.queue.runUntilIdle(); }
  testing::FakeTerminalWindowView& view(const std::shared_ptr<TerminalController>& controller) const { return *windows.viewOf(*controller); }

  // New tabs run a plain shell, whatever the user logs in with.
  testing::TerminalWindows windows{"undo-timeout = 30s\ncommand = /bin/sh"};
  RenderPulse pulse{windows.defaults};
  ExpiringUndoManager undo;
  testing::ScriptedInteraction interaction;
  Environment environment{.variables = {{"XDG_DATA_HOME", (windows.folder.path() / "data").string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); },
                          .temporaryRoot = windows.folder.path() / "tmp"};
  ArchiveStore archives{windows.defaults, environment};
  SessionStore sessions{{.environment = &environment, .queue = &windows.queue, .notifications = nullptr, .now = {}}};
  TabPinStore pins{environment};
  RecentFoldersStore recents{windows.defaults, environment};
  ListedProjects directory;
  std::map<const SurfaceViewModel*, std::shared_ptr<TabRuntime>> runtimes;
  int runtimeLookups = 0;
  std::map<const TerminalController*, AgentManager*> agents;
  // A tab's activity summary; none: the shared registry's.
  std::function<std::shared_ptr<TabPaneActivity>(const std::shared_ptr<BaseTerminalController>&)> activityOf;
};

}  // namespace vorlix::testing
