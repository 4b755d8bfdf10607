/*
 * Checks the Worktree menu from its place in the menu bar to the switch that a chosen workspace
 * causes. The project store is filled before the launch, because the launch installs the menu and
 * builds the submenu from what the store then holds. Later store changes reach the submenu through
 * posted work, so they show only after the queue has run. A key window set on the fake desktop
 * changes nothing in the store, so tests that set one ask for the rebuild themselves. Tests that
 * loop over cases build a new delegate for each case and tear it down at the end of the round.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "projects/ProjectStore.h"
#include "shell/AppDelegate.h"
#include "shell/testing/AppDelegateFixture.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Command with Control, as Linux reads it.
const KeyModifiers control_alt{.control = true, .option = true};

// Builds the shortcut a worktree item is expected to have. The menu code declares Control and
// Command and passes them through linuxShortcut; the expectation spells out Control and Alt
// without calling that function, so a change in the mapping fails the tests.
KeyboardShortcut controlSuper(std::string key) {
  return KeyboardShortcut{KeyEquivalent(std::move(key)), control_alt};
}

// The tab sidebar of a test's windows: it shows `project` and records the
// workspaces it is asked to switch to.
class RecordedTabSidebar final : public TerminalController::TabSidebarModel {
 public:
  // `switched` is kept by reference, so the record stays readable from the test after the sidebar
  // is handed over to its window. The vector has to outlive the sidebars made with it.
  RecordedTabSidebar(std::optional<UUID> project, std::vector<UUID>& switched)
      : project_(project), switched_(switched) {}
  std::optional<UUID> currentProjectId() const override { return project_; }
  void switchToWorkspace(const UUID& workspaceId) override { switched_.push_back(workspaceId); }

 private:
  std::optional<UUID> project_;
  std::vector<UUID>& switched_;
};

// SidebarModels needs a right sidebar as well as a tab sidebar. Nothing in these tests reads it,
// so choosing a tab in it has no effect.
class UnusedRightSidebar final : public TerminalController::RightSidebarModel {
 public:
  void setSelectedTab(RightSidebarTab) override {}
};

class WorktreeMenuTest : public testing::AppDelegateFixture {
 protected:
  // Tests with several cases call this after each case, and the framework calls it again after the
  // test body, so it also runs on a fixture already torn down.
  void TearDown() override {
    // The maker installed by keyWindowOf captures this fixture and stays installed until it is
    // replaced, so it is taken out before the fixture goes.
    TerminalController::installSidebarModelsMaker(nullptr);
    AppDelegateFixture::TearDown();
  }

  // A launched delegate over these projects, `current` the store's current
  // one; the launch installs the menu.
  void launchWith(std::vector<TerminalProject> list, std::optional<UUID> current) {
    make();
    // The store is filled between make() and launch(): the install builds the submenu directly,
    // without the queue, from the projects and the current id it finds.
    projects->setProjects(std::move(list));
    projects->setCurrentProjectId(current);
    launch();
  }

  std::vector<std::string> topLevelTitles() {
    std::vector<std::string> titles;
    for (const auto& item : delegate->mainMenu().root().items) titles.push_back(item->title);
    return titles;
  }

  // Usable once the menu is installed. A rebuild refills this same Menu object, so the reference
  // stays good, but items fetched from it before the rebuild are no longer in it.
  Menu& switchMenu() { return *delegate->workspaceSwitchMenu; }
  std::vector<std::string> switchTitles() {
    std::vector<std::string> titles;
    for (const auto& item : switchMenu().items) titles.push_back(item->title);
    return titles;
  }

  // A terminal window, key, scoped to `project`, whose tab sidebar shows it.
  std::shared_ptr<TerminalController> keyWindowOf(std::optional<UUID> project) {
    // Installed before the window is opened, so that the new window gets these models. `project`
    // is captured by value because the maker stays installed after this call returns.
    TerminalController::installSidebarModelsMaker([this, project](TerminalController&) {
      return TerminalController::SidebarModels{std::make_unique<RecordedTabSidebar>(project, switched),
                                               std::make_unique<UnusedRightSidebar>()};
    });
    std::shared_ptr<TerminalController> controller = terminals.open();
    // The submenu reads the project from the window's scope, while a switch is recorded by its
    // sidebar, so both are given the same one.
    controller->projectScope().projectId.set(project);
    terminals.desktop.key = controller->window();
    return controller;
  }

  // Ids in the order they were asked for, one entry for each request, so choosing the same
  // workspace twice leaves its id twice.
  std::vector<UUID> switched;
};

// Projects made here share a name and a folder, since the submenu shows neither; the id tells them
// apart. An empty vector gives a list that is present but empty, which is not the same as a
// project with no list.
TerminalProject projectOf(const UUID& id, std::vector<ProjectWorkspace> workspaces) {
  return TerminalProject{.id = id, .name = "App", .folderPath = "/src/app", .workspaces = std::move(workspaces)};
}

// Without a branch the submenu shows the name alone; with one it shows both, as in "w1 — main".
ProjectWorkspace workspaceNamed(std::string name, std::optional<std::string> branch = std::nullopt) {
  return ProjectWorkspace{.id = UUID(), .name = std::move(name), .folderPath = "/src/app", .branch = std::move(branch)};
}

// Installs the menu by hand after make(), without a launch, so the number of installs is the
// test's own. A second install finds the item with the worktree identifier and returns early, so
// the titles stay the same.
TEST_F(WorktreeMenuTest, TheMenuStandsOnceDirectlyBeforeWindowWithTheWorktreeCommands) {
  struct Case {
    const char* what;
    bool removeWindowMenu;
    int installs;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"installed once", false, 1, {"File", "Edit", "View", "Worktree", "Window", "Help"}},
      {"installed twice", false, 2, {"File", "Edit", "View", "Worktree", "Window", "Help"}},
      {"without a Window menu", true, 1, {"File", "Edit", "View", "Help", "Worktree"}},
  };
  for (const Case& test : cases) {
    make();
    MenuItems& root = delegate->mainMenu().root().items;
    // With no Window item, the install's search stops at the end of the list and the insert there
    // puts Worktree last, after Help.
    if (test.removeWindowMenu) std::erase_if(root, [](const auto& item) { return item->title == "Window"; });
    for (int run = 0; run < test.installs; ++run) delegate->installWorktreeMenu();
    EXPECT_EQ(topLevelTitles(), test.expected) << test.what;
    const MenuItem& top = *delegate->mainMenu().itemAt({"Worktree"});
    EXPECT_EQ(top.identifier, "vorlixWorkspaceMenu") << test.what;
    EXPECT_EQ(top.action, std::nullopt) << test.what;
    TearDown();
  }

  make();
  delegate->installWorktreeMenu();
  const Menu& menu = *delegate->mainMenu().itemAt({"Worktree"})->submenu;
  EXPECT_EQ(menu.title, "Worktree");
  // The parts of an item gathered in one comparable value, so that a single expectation covers the
  // whole menu, its order included.
  struct Shown {
    std::string title;
    std::optional<std::string> action;
    std::optional<KeyboardShortcut> key;
    std::optional<std::string> symbol;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> shown;
  for (const auto& item : menu.items) {
    shown.push_back({item->title, item->action, item->keyEquivalent, item->symbolName});
  }
  EXPECT_THAT(shown,
              ElementsAre(Shown{"New Worktree…", "newWorkspace:", controlSuper("n"), "plus.square.on.square"},
                          Shown{"Switch to", std::nullopt, std::nullopt, "arrow.triangle.branch"},
                          Shown{"Next Worktree", "nextWorkspace:", controlSuper("]"), std::nullopt},
                          Shown{"Previous Worktree", "previousWorkspace:", controlSuper("["), std::nullopt},
                          Shown{"", std::nullopt, std::nullopt, std::nullopt},
                          Shown{"Manage Worktrees…", "manageWorkspaces:", std::nullopt, "square.stack.3d.up"}));
  // A separator's Shown has an empty title and no other value, which says little by itself, so its
  // flag is checked too.
  EXPECT_TRUE(menu.items[4]->separator);
  // Compares pointers: the item has to hold the very Menu the delegate keeps, since a rebuild
  // refills that object and would otherwise not be seen here.
  EXPECT_EQ(menu.items[1]->submenu, delegate->workspaceSwitchMenu);
  EXPECT_EQ(delegate->workspaceSwitchMenu->title, "Switch to");
  for (const auto& item : menu.items) EXPECT_EQ(item->target, MenuItemTarget::responderChain) << item->title;
}

// Twelve workspaces go past the limit of nine, so the list shows both numbered items and items
// without a key.
TEST_F(WorktreeMenuTest, SwitchToListsTheWorkspacesWithTheFirstNineNumbered) {
  std::vector<ProjectWorkspace> workspaces;
  for (int index = 1; index <= 12; ++index) workspaces.push_back(workspaceNamed("w" + std::to_string(index)));
  // One branch falls on a numbered item (w1) and one on an item past the ninth (w11), so the title
  // with a branch is checked with and without a key.
  workspaces[0].branch = "main";
  workspaces[10].branch = "feat/login";
  launchWith({projectOf(testing::aId, workspaces)}, testing::aId);

  std::vector<std::string> titles = {"w1 — main", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10",
                                     "w11 — feat/login", "w12"};
  EXPECT_THAT(switchTitles(), ElementsAreArray(titles));
  for (std::size_t index = 0; index < workspaces.size(); ++index) {
    const MenuItem& item = *switchMenu().items[index];
    EXPECT_EQ(item.action, "switchToWorkspace:") << item.title;
    EXPECT_EQ(item.representedObject, MenuRepresentedObject(workspaces[index].id)) << item.title;
    // Keys count from 1 and indexes from 0: index 8 has the key "9", index 9 is the tenth item and
    // has none.
    const std::optional<KeyboardShortcut> key =
        index < 9 ? std::optional(controlSuper(std::to_string(index + 1))) : std::nullopt;
    EXPECT_EQ(item.keyEquivalent, key) << item.title;
  }
}

// The cases reach the placeholder by four ways: no project id at all, an id that matches no
// project, a project whose list is missing, and one whose list is empty.
TEST_F(WorktreeMenuTest, WithoutWorkspacesToListTheSubmenuHoldsOnlyTheDisabledPlaceholder) {
  struct Case {
    const char* what;
    std::optional<std::vector<ProjectWorkspace>> workspaces;
    std::optional<UUID> current;
  };
  const Case cases[] = {
      {"no current project", std::vector{workspaceNamed("main")}, std::nullopt},
      {"a current project that is gone", std::vector{workspaceNamed("main")}, testing::bId},
      {"a project without a workspace list", std::nullopt, testing::aId},
      {"a project with an empty workspace list", std::vector<ProjectWorkspace>{}, testing::aId},
  };
  for (const Case& test : cases) {
    TerminalProject project = projectOf(testing::aId, {});
    // projectOf puts in a list in any case, so the case's own value replaces it here; this is how
    // a project with no list is made.
    project.workspaces = test.workspaces;
    launchWith({project}, test.current);
    // Validates the items as when the menu is shown, so the checks below are on a placeholder that
    // stays disabled after validation.
    delegate->mainMenu().willShow(switchMenu());
    ASSERT_EQ(switchMenu().items.size(), 1u) << test.what;
    const MenuItem& placeholder = *switchMenu().items[0];
    // The keys of New Worktree… as this build shows them.
    EXPECT_EQ(placeholder.title, "No Worktrees — Create One with " + controlSuper("n").symbolString()) << test.what;
    // The same title written out in full: a mistake that the menu and symbolString() share would
    // pass the check above but not this one.
    EXPECT_EQ(placeholder.title, "No Worktrees — Create One with Ctrl+Alt+N") << test.what;
    EXPECT_FALSE(placeholder.enabled) << test.what;
    EXPECT_EQ(placeholder.action, std::nullopt) << test.what;
    TearDown();
  }
}

// Each case makes one change to the store. A change of what the submenu shows posts a rebuild; a
// change of other project fields still reaches the observer, but gives an equal signature and
// posts nothing.
TEST_F(WorktreeMenuTest, TheSubmenuFollowsTheStoreOnTheNextMainQueueTurn) {
  const ProjectWorkspace main = workspaceNamed("main", "main");
  const ProjectWorkspace feature = workspaceNamed("feat", "x");
  struct Case {
    const char* what;
    std::function<void(ProjectStore&)> change;
    bool rebuilt;
    std::vector<std::string> titles;
  };
  // Makes a store change that edits the last workspace of project A, here "feat" with branch "x".
  // `edit` is captured by value because the returned function runs long after this call.
  const auto editWorkspace = [](std::function<void(ProjectWorkspace&)> edit) {
    return [edit](ProjectStore& store) {
      store.updateProject(testing::aId, [&edit](TerminalProject& project) { edit(project.workspaces->back()); });
    };
  };
  const Case cases[] = {
      {"a workspace renamed", editWorkspace([](ProjectWorkspace& workspace) { workspace.name = "login"; }), true,
       {"main — main", "login — x"}},
      {"a branch changed", editWorkspace([](ProjectWorkspace& workspace) { workspace.branch = "y"; }), true,
       {"main — main", "feat — y"}},
      {"a branch moved into the name", editWorkspace([](ProjectWorkspace& workspace) {
         // "feat" with branch "x" becomes "featx" with no branch. Joined without a separator both
         // would read "featx", so this case fails if the signature is ever turned into such a
         // text.
         workspace.name = "featx";
         workspace.branch.reset();
       }),
       true, {"main — main", "featx"}},
      {"a workspace added",
       [](ProjectStore& store) {
         store.updateProject(testing::aId,
                             [](TerminalProject& project) { project.workspaces->push_back(workspaceNamed("docs")); });
       },
       true, {"main — main", "feat — x", "docs"}},
      {"the current project changed", [](ProjectStore& store) { store.setCurrentProjectId(testing::bId); }, true,
       {"No Worktrees — Create One with Ctrl+Alt+N"}},
      {"the project's icon changed",
       [](ProjectStore& store) { store.setIconPath(testing::aId, std::string("/icons/app.png")); }, false,
       {"main — main", "feat — x"}},
      {"another project renamed", [](ProjectStore& store) { store.renameProject(testing::bId, "Renamed"); }, false,
       {"main — main", "feat — x"}},
  };
  for (const Case& test : cases) {
    // Project B has an empty workspace list, so making it the current one has to bring up the
    // placeholder.
    TerminalProject other = projectOf(testing::bId, {});
    other.name = "Other";
    launchWith({projectOf(testing::aId, {main, feature}), other}, testing::aId);
    ASSERT_THAT(switchTitles(), ElementsAre("main — main", "feat — x")) << test.what;
    // A rebuild makes new items even where the titles stay the same, so comparing the item
    // pointers tells whether one took place. The copy keeps the old items alive, so a new item
    // cannot land at an old one's address and pass for it.
    const MenuItems before = switchMenu().items;
    test.change(*projects);
    EXPECT_EQ(switchMenu().items, before) << test.what << ": rebuilt before the store's turn ended";
    // The observers only post the rebuild; it runs here.
    queue.runUntilIdle();
    EXPECT_EQ(switchMenu().items != before, test.rebuilt) << test.what;
    EXPECT_EQ(switchTitles(), test.titles) << test.what;
    TearDown();
  }
}

// The change of the current project leaves a rebuild on the queue; the rename alone would not, as
// a project's name is not in its signature. The posted function holds only a weak pointer, so once
// the delegate is gone it does nothing. There is no expectation: the test passes by running the
// queue to its end.
TEST_F(WorktreeMenuTest, AChangeDeliveredAfterTheDelegateWentDoesNothing) {
  launchWith({projectOf(testing::aId, {workspaceNamed("main")})}, testing::aId);
  projects->renameProject(testing::aId, "Renamed");
  projects->setCurrentProjectId(std::nullopt);
  delegate.reset();
  queue.runUntilIdle();
}

// The store's current project is B in each case, so "a-main" can only come from the window. In
// `windowProject` the outer optional says whether a terminal window is key, and the inner one
// whether that window has a project.
TEST_F(WorktreeMenuTest, TheFrontTerminalWindowsProjectComesBeforeTheStoresCurrentOne) {
  struct Case {
    const char* what;
    // None: the quick terminal is key.
    std::optional<std::optional<UUID>> windowProject;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {"a window of project A", std::optional(std::optional(testing::aId)), {"a-main"}},
      {"a window of no project", std::optional(std::optional<UUID>()), {"b-main"}},
      {"the quick terminal in front", std::nullopt, {"b-main"}},
  };
  for (const Case& test : cases) {
    launchWith({projectOf(testing::aId, {workspaceNamed("a-main")}),
                projectOf(testing::bId, {workspaceNamed("b-main")})},
               testing::bId);
    if (test.windowProject) {
      keyWindowOf(*test.windowProject);
    } else {
      // A terminal window of project A stands behind the quick terminal.
      keyWindowOf(testing::aId);
      // With the quick terminal key, the answer has to be the store's B, although a window of A is
      // open: standing behind does not count.
      const std::shared_ptr<QuickTerminalController> quick = delegate->quickController();
      ASSERT_NE(quick, nullptr);
      quick->toggle();
      // The queue runs before the window is asked for, so that work posted by the toggle is done.
      queue.runUntilIdle();
      ASSERT_NE(quick->window(), nullptr);
      terminals.desktop.key = quick->window();
    }
    // Neither the project list nor the current id has changed, so no observer posts a rebuild and
    // it is called directly.
    delegate->rebuildWorktreeSwitchMenu();
    EXPECT_EQ(switchTitles(), test.titles) << test.what;
    TearDown();
  }
}

// Follows a choice from the submenu to the sidebar of the key window, once by triggering the item
// and once by its key.
TEST_F(WorktreeMenuTest, ChoosingAWorkspaceSwitchesTheKeyWindowToIt) {
  const ProjectWorkspace main = workspaceNamed("main");
  const ProjectWorkspace feature = workspaceNamed("feature", "feat/x");
  TerminalProject project = projectOf(testing::aId, {main, feature});
  project.activeWorkspaceId = main.id;
  launchWith({project}, testing::aId);
  projects->installAsDirectory();
  keyWindowOf(testing::aId);
  // Rebuilt for the window that is now key, then validated by willShow, which is what disables and
  // marks the active workspace. The references below are good only until the next rebuild, which
  // clears the items.
  delegate->rebuildWorktreeSwitchMenu();
  delegate->mainMenu().willShow(switchMenu());
  MenuItem& active = *switchMenu().items[0];
  MenuItem& other = *switchMenu().items[1];
  EXPECT_FALSE(active.enabled) << "the active workspace is where the window is";
  EXPECT_EQ(active.state, MenuItemState::on);
  EXPECT_TRUE(other.enabled);

  EXPECT_TRUE(delegate->mainMenu().trigger(other));
  // The second item has the key 2, so this is another way to the same switch, and the feature
  // workspace's id is recorded a second time.
  EXPECT_TRUE(delegate->mainMenu().performKeyEquivalent("2", control_alt));
  EXPECT_THAT(switched, ElementsAre(feature.id, feature.id));
}

}  // namespace
}  // namespace vorlix
