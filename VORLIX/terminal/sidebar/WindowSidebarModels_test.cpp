/*
 * Builds real sidebar view models over test services and calls them through the adapters
 * windowSidebarModels returns. The first test compares the adapters before and after the models
 * are released; the second passes null for one model at a time.
 */
#include "terminal/sidebar/WindowSidebarModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/RenderPulse.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/FakeWindowSystem.h"
#include "terminal/testing/RecordedSidebarPanels.h"
#include "terminal/testing/TwoWorkspaceProject.h"

namespace vorlix {
namespace {

using Switches = std::vector<std::pair<UUID, UUID>>;

// Stands in for the window and its views: its two shared pointers keep the models alive, and
// resetting them plays the views' closing.
struct WindowModels {
  WindowModels() {
    // Installed before the models are made, and taken out in the destructor body, while the pulse
    // member still exists.
    RenderPulse::install(&pulse);
    testing::registerRecordedPanels(registry, log);
    tabs = SidebarVMBase::make<TerminalSidebarViewModel>(TerminalSidebarViewModel::Services{
        .defaults = &defaults, .center = &center, .queue = &queue, .directory = &projects});
    // The project the recorded switch is expected to name as the first of its pair.
    tabs->currentProjectId.set(projects.held.id);
    right = SidebarVMBase::make<RightSidebarViewModel>(
        projects.held.id, BrowserScope{projects.held.id, {}, {}},
        RightSidebarViewModel::Services{registry, defaults, center, queue});
  }
  ~WindowModels() { RenderPulse::install(nullptr); }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
  RenderPulse pulse{defaults};
  NotificationCenter center;
  RightSidebarPanelRegistry registry;
  testing::PanelLog log = std::make_shared<std::vector<std::string>>();
  testing::FakeWindowSystem desktop;
  testing::TwoWorkspaceProject projects;
  // The models are declared after the services they are given, so they are destroyed first.
  std::shared_ptr<TerminalSidebarViewModel> tabs;
  std::shared_ptr<RightSidebarViewModel> right;
};

TEST(WindowSidebarModels, ForwardToTheWindowsModelsWhileTheirViewsKeepThem) {
  WindowModels window;
  const TerminalController::SidebarModels models = windowSidebarModels(window.tabs, window.right);
  ASSERT_NE(models.tabs, nullptr);
  ASSERT_NE(models.right, nullptr);

  EXPECT_EQ(models.tabs->currentProjectId(), window.projects.held.id);
  models.tabs->switchToWorkspace(window.projects.feature);
  window.queue.runUntilIdle();
  // Each entry pairs the project with the workspace switched to.
  EXPECT_EQ(window.projects.switched, (Switches{{window.projects.held.id, window.projects.feature}}));
  models.right->setSelectedTab(RightSidebarTab::notes);
  EXPECT_EQ(window.right->selectedTab().get(), RightSidebarTab::notes);
  ASSERT_NE(window.right->agentViewModel(), nullptr);
  EXPECT_EQ(models.right->agentViewModel(), window.right->agentViewModel());

  // The views close and take their models with them.
  window.tabs.reset();
  // The adapters in `models` outlive this, and every call below meets an expired pointer.
  window.right.reset();
  EXPECT_EQ(models.tabs->currentProjectId(), std::nullopt);
  models.tabs->switchToWorkspace(window.projects.main);
  window.queue.runUntilIdle();
  // Still the one switch to `feature` from before: the switch to `main` reached no model.
  EXPECT_EQ(window.projects.switched.size(), 1U);
  models.right->setSelectedTab(RightSidebarTab::files);
  EXPECT_EQ(models.right->agentViewModel(), nullptr);
}

TEST(WindowSidebarModels, AWindowWithoutASidebarGetsNoModelOfIt) {
  WindowModels window;
  // The other model is present in both calls, so a missing one is seen to affect its own side.
  EXPECT_EQ(windowSidebarModels(nullptr, window.right).tabs, nullptr);
  EXPECT_EQ(windowSidebarModels(window.tabs, nullptr).right, nullptr);
}

}  // namespace
}  // namespace vorlix
