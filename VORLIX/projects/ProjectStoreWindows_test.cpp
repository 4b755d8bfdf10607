/*
 * Drives the store's ways of showing, switching to and opening projects against a test window
 * system, and checks which window or tab results. The tests also pin down the side effects that
 * set these calls apart: whether the project becomes current, whether a visit is noted and whether
 * that happens before or after a refusal. A fixture plants the projects, builds the store and
 * starts from the default project as the current one. Window work is queued, so the queue has to
 * run until idle before tabs are counted.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/TabGroup.h"
#include "bridge/testing/RecordedAppDelegate.h"
#include "projects/ProjectModel.h"
#include "projects/ProjectStore.h"
#include "projects/VorlixMdInstaller.h"
#include "projects/testing/ProjectStoreFixture.h"
#include "projects/testing/RecordedGuideInstaller.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using nlohmann::json;
using testing::projectJSON;
using testing::RecordedGuideInstaller;
using Controller = std::shared_ptr<TerminalController>;

const UUID appId = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");
const UUID folderlessId = *UUID::fromString("BBBBBBBB-0000-4000-8000-000000000002");
const UUID primaryId = *UUID::fromString("CCCCCCCC-0000-4000-8000-000000000003");
const UUID featureId = *UUID::fromString("DDDDDDDD-0000-4000-8000-000000000004");

// The strings are taken by value and moved into the JSON. The creation time is a fixed value that
// no test here reads.
json workspaceJSON(const UUID& id, std::string name, std::string folder, bool primary) {
  return {{"id", id.string()}, {"name", std::move(name)}, {"folderPath", std::move(folder)},
          {"isPrimary", primary}, {"createdAt", 1}};
}

// "App" in /src/app with its feature worktree active, and "Folderless",
// whose folder is blank, beside the default project; the application's
// delegate answers with the test's core app.
struct ProjectStoreWindowsTest : testing::ProjectStoreFixture {
  void SetUp() override {
    // Class-wide state outlasts a single test, so it is cleared before any window is opened.
    TerminalController::lastMain.reset();
    TerminalController::lastCascadePoint = {};
    plant(json::array(
        {projectJSON(defaultProjectId(), "Terminal", {{"isDefault", true}, {"folderPath", "/home/u"}}),
         projectJSON(appId, "App",
                     {{"folderPath", "/src/app"},
                      {"defaultShell", " /bin/zsh "},
                      {"workspaces", json::array({workspaceJSON(primaryId, "main", "/src/app", true),
                                                  workspaceJSON(featureId, "feature", "/src/app-feature", false)})},
                      {"activeWorkspaceId", featureId.string()}}),
         projectJSON(folderlessId, "Folderless", {{"folderPath", "  "}})}));
    // Built only after the projects are planted, as the store takes its list from there.
    store.emplace(services());
    settle(*store);
    // Gives every test a known start, so that a changed current project can be put down to the
    // call under test.
    store->setCurrentProjectId(defaultProjectId());
    delegate.app = windows.app;
  }
  // The store goes first, while the services it was built with still exist.
  void TearDown() override { store.reset(); }

  // Opens a window and lets the queued work finish, so the caller gets one that is ready to be
  // counted and focused.
  Controller opened() {
    Controller controller = windows.open();
    windows.queue.runUntilIdle();
    return controller;
  }
  // The window's tab group's controllers, in tab order.
  std::vector<TerminalController*> tabsOf(const PlatformWindow& window) const {
    std::vector<TerminalController*> tabs;
    const TabGroup* const group = window.tabGroup();
    for (TerminalController* controller : TerminalController::all()) {
      // A window without a group is compared by itself and so yields one tab, the same view of a
      // lone window that the store takes.
      const bool inGroup = group != nullptr ? group == controller->window()->tabGroup() : controller->window() == &window;
      if (inGroup) tabs.push_back(controller);
    }
    return tabs;
  }
  std::vector<std::string> visits() const {
    std::vector<std::string> paths;
    for (const RecentFolder& folder : recentFolders.folders.get()) paths.push_back(folder.path);
    return paths;
  }
  std::optional<UUID> current() const { return store->currentProjectId.get(); }

  testing::RecordedAppDelegate delegate;
  std::optional<ProjectStore> store;
};

TEST_F(ProjectStoreWindowsTest, WithoutAWorkingFolderOnlySwitchingSucceedsAndOnlyOnAnOpenTab) {
  const Controller window = opened();
  const std::size_t windowsBefore = TerminalController::all().size();
  EXPECT_FALSE(ProjectStore::hasWorkingFolder(*store->project(folderlessId)));
  // The four calls that follow stop at the guard, which is why the current project, the visits and
  // the window count are all unchanged below.
  EXPECT_FALSE(store->showProject(folderlessId, window->window()));
  EXPECT_FALSE(store->openProjectInNewWindow(folderlessId));
  EXPECT_FALSE(store->openProjectInNewTab(folderlessId, window->window()));
  EXPECT_FALSE(store->addProjectTab(folderlessId, window->window()));
  windows.queue.runUntilIdle();
  EXPECT_EQ(current(), defaultProjectId());
  EXPECT_TRUE(visits().empty());
  EXPECT_EQ(TerminalController::all().size(), windowsBefore);

  // Nothing is open to switch to and the guard refuses a new tab, but the project was already
  // selected by then.
  EXPECT_FALSE(store->switchWindowToProject(folderlessId, window->window()));
  EXPECT_EQ(current(), folderlessId) << "made current before the guard";
  EXPECT_FALSE(store->switchWindowToProject(folderlessId));
  windows.queue.runUntilIdle();
  EXPECT_EQ(TerminalController::all().size(), windowsBefore);

  // The same call now succeeds without a folder, because the check of the window's own scope comes
  // before the guard.
  window->setProjectScope(folderlessId, std::nullopt);
  EXPECT_TRUE(store->switchWindowToProject(folderlessId, window->window()));
  // Only the given window's tab group is searched, so the scoped tab in the first window is of no
  // use to this one.
  const Controller other = opened();
  EXPECT_FALSE(store->switchWindowToProject(folderlessId, other->window())) << "the tab is in another group";
}

TEST_F(ProjectStoreWindowsTest, AWindowOnAnotherWorkspaceOfTheProjectCountsAsSwitched) {
  const Controller window = opened();
  // The project's active workspace is the feature one, while the window is on the primary. The
  // search for an open tab would turn it down, but the scope check before it looks at the project
  // alone.
  window->setProjectScope(appId, primaryId);
  const std::size_t windowsBefore = TerminalController::all().size();
  EXPECT_TRUE(store->switchWindowToProject(appId, window->window()));
  windows.queue.runUntilIdle();
  EXPECT_EQ(window->projectScope().workspaceId.get(), primaryId);
  EXPECT_EQ(TerminalController::all().size(), windowsBefore);
  EXPECT_EQ(current(), appId);
}

TEST_F(ProjectStoreWindowsTest, SwitchingAnUnscopedWindowOpensAScopedTab) {
  const Controller window = opened();
  EXPECT_TRUE(store->switchWindowToProject(appId, window->window()));
  windows.queue.runUntilIdle();
  const std::vector<TerminalController*> tabs = tabsOf(*window->window());
  ASSERT_EQ(tabs.size(), 2U);
  EXPECT_EQ(tabs.back()->projectScope().projectId.get(), appId);
  // The new tab takes the project's active workspace, not the primary.
  EXPECT_EQ(tabs.back()->projectScope().workspaceId.get(), featureId);
  // Switching notes no visit, in contrast to showing the project or opening a tab for it.
  EXPECT_TRUE(visits().empty());
  EXPECT_EQ(store->lastFocusedTab(appId).get(), tabs.back());
}

TEST_F(ProjectStoreWindowsTest, ShowingOpensInThePreferredParentThenFocusesThatTab) {
  const Controller parent = opened();
  // No window is passed, so no open tab is searched for and the opened window serves as the
  // parent.
  EXPECT_TRUE(store->showProject(appId));
  windows.queue.runUntilIdle();
  std::vector<TerminalController*> tabs = tabsOf(*parent->window());
  ASSERT_EQ(tabs.size(), 2U);
  TerminalController* const shown = tabs.back();
  EXPECT_EQ(shown->projectScope().projectId.get(), appId);
  EXPECT_EQ(current(), appId);
  // The project's folder, which follows its active workspace.
  EXPECT_EQ(visits(), std::vector<std::string>{"/src/app-feature"});
  EXPECT_EQ(recentFolders.folders.get().front().projectId, appId);
  // The planted shell has a space on either side and is noted trimmed.
  EXPECT_EQ(store->project(appId)->lastUsedShell, "/bin/zsh");
  // The mark goes after a delay, and running the queue until idle has not let that delay pass.
  EXPECT_EQ(store->pendingSpawnProjectId.get(), appId);

  // The same window again: its tab is focused, not a third one opened.
  parent->window()->makeKeyAndOrderFront();
  // Minimised and with the application inactive, the tab can only pass the checks below if it is
  // restored, made key and the application activated.
  auto& shownView = *windows.viewOf(*shown);
  shownView.miniaturized = true;
  windows.desktop.active = false;
  // Activation is asked for only while the application is inactive, so exactly one more is
  // expected.
  const int activations = windows.desktop.activations;
  EXPECT_TRUE(store->showProject(appId, parent->window()));
  EXPECT_EQ(windows.desktop.activations, activations + 1);
  windows.queue.runUntilIdle();
  EXPECT_EQ(tabsOf(*parent->window()).size(), 2U);
  EXPECT_FALSE(shownView.miniaturized);
  EXPECT_TRUE(shownView.key);
}

TEST_F(ProjectStoreWindowsTest, ShowingWritesTheGuideIntoTheWorktreeWhenAsked) {
  RecordedGuideInstaller guide;
  const Controller parent = opened();
  EXPECT_TRUE(store->showProject(appId, parent->window()));
  // The setting has not been turned on yet, so the first call writes nothing.
  EXPECT_TRUE(guide.calls.empty());
  defaults.set(std::string(ProjectStore::autoAddVorlixMdKey), DefaultsValue(true));
  EXPECT_TRUE(store->showProject(appId, parent->window()));
  // The second call finds the tab open and still writes the guide, because that step comes before
  // the search. The folder is the active worktree's and not the primary's.
  EXPECT_EQ(guide.calls, std::vector<std::string>{"/src/app-feature vorlix"});
  // Lets the work queued by the new tab finish before the test ends.
  windows.queue.runUntilIdle();
}

TEST_F(ProjectStoreWindowsTest, ABlankShellLeavesTheLastUsedOne) {
  store->updateProject(appId, [](TerminalProject& project) {
    // With both shells blank the pane has no command worth noting. The odd value "\n" would show
    // any overwrite.
    project.defaultShell = " ";
    project.lastUsedShell = "\n";
  });
  const Controller parent = opened();
  EXPECT_TRUE(store->addProjectTab(appId, parent->window()));
  windows.queue.runUntilIdle();
  EXPECT_EQ(store->project(appId)->lastUsedShell, "\n");
  EXPECT_EQ(current(), defaultProjectId()) << "adding a tab makes nothing current";
  EXPECT_EQ(tabsOf(*parent->window()).size(), 2U);
}

TEST_F(ProjectStoreWindowsTest, NewTabsNeedAParentAndNewWindowsDoNot) {
  // No window exists yet, so there is no parent to fall back on. The project is current all the
  // same, as it is selected before the parent is looked for.
  EXPECT_FALSE(store->openProjectInNewTab(appId));
  EXPECT_EQ(current(), appId);
  EXPECT_TRUE(visits().empty());
  // Also refused, but here the visit is noted first, so the one entry below comes from this call
  // and not from the one before.
  EXPECT_FALSE(store->addProjectTab(appId));
  EXPECT_EQ(visits(), std::vector<std::string>{"/src/app-feature"}) << "noted before the parent is looked for";

  // Set back so that the check after the new window can show that opening one selects nothing.
  store->setCurrentProjectId(defaultProjectId());
  EXPECT_TRUE(store->openProjectInNewWindow(appId));
  windows.queue.runUntilIdle();
  ASSERT_EQ(TerminalController::all().size(), 1U);
  EXPECT_EQ(TerminalController::all().front()->projectScope().projectId.get(), appId);
  EXPECT_EQ(current(), defaultProjectId());

  // The same call that failed at the start now succeeds, with the window just opened as its
  // parent.
  EXPECT_TRUE(store->openProjectInNewTab(appId));
  windows.queue.runUntilIdle();
  EXPECT_EQ(TerminalController::all().size(), 2U);
}

TEST_F(ProjectStoreWindowsTest, NothingOpensWithoutTheApplication) {
  const Controller parent = opened();
  // The delegate is still installed and has no app to give, which the guard answers in the same
  // way as a missing folder.
  delegate.app = nullptr;
  EXPECT_FALSE(store->showProject(appId, parent->window()));
  EXPECT_FALSE(store->openProjectInNewWindow(appId));
  // An id that no project has is turned down at the lookup, before the guard is reached.
  EXPECT_FALSE(store->showProject(UUID(), parent->window()));
  EXPECT_EQ(current(), defaultProjectId());
}

TEST_F(ProjectStoreWindowsTest, OpeningAProjectBringsItsLastTabForwardOrOpensAWindow) {
  const Controller first = opened();
  EXPECT_TRUE(store->openProjectInNewTab(appId, first->window()));
  windows.queue.runUntilIdle();
  const Controller tab = store->lastFocusedTab(appId);
  ASSERT_NE(tab, nullptr);
  const Controller other = opened();
  other->window()->makeKeyAndOrderFront();
  // Taken away by hand, so that the tab being key again can only come from openProject.
  windows.viewOf(*tab)->key = false;
  store->setCurrentProjectId(defaultProjectId());

  // An unchanged count shows that the existing tab was reused.
  const std::size_t windowsBefore = TerminalController::all().size();
  EXPECT_TRUE(store->openProject(appId));
  EXPECT_TRUE(windows.viewOf(*tab)->key);
  EXPECT_EQ(current(), appId);
  EXPECT_EQ(TerminalController::all().size(), windowsBefore);

  // The test still holds the closed tab, so the store's weak entry can still be followed. It is
  // the missing window that makes openProject go on to a new one.
  tab->window()->close();
  windows.queue.runUntilIdle();
  EXPECT_TRUE(store->openProject(appId));
  windows.queue.runUntilIdle();
  const Controller reopened = store->lastFocusedTab(appId);
  ASSERT_NE(reopened, nullptr);
  // A different controller proves that a new one was opened and remembered in place of the closed
  // tab.
  EXPECT_NE(reopened, tab);
  EXPECT_EQ(reopened->projectScope().projectId.get(), appId);
  EXPECT_FALSE(store->openProject(UUID()));
}

}  // namespace
}  // namespace vorlix
