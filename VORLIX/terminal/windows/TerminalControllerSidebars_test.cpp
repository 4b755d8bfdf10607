/*
 * Drives the sidebar, pane fullscreen and workspace commands of a terminal controller and checks
 * both their effects and how their menu items validate. Makers installed by a fixture hand each
 * opened controller fake sidebars, and the fixture keeps raw pointers to them for the tests to
 * read. Commands mostly go in by action name, as a menu would send them, and come out as flags on
 * the fake layout or entries in recorded lists. Project data comes from a directory that installs
 * itself, so a test must store its project before a command can see the change.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/testing/NotificationRecorder.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/sidebar/ProjectServices.h"
#include "terminal/sidebar/RightSidebarViewModel.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using testing::TerminalWindows;
using Controller = std::shared_ptr<TerminalController>;

// The sidebar layout as the sidebars' code keeps it: a collapse flag is
// stored at once, and reaches the layout only outside pane fullscreen.
class FakeSidebarLayout final : public TerminalController::SidebarLayout {
 public:
  double sidebarWidth() const override { return 0; }
  double rightSidebarWidth() const override { return 0; }
  bool isLeftSidebarCollapsed() const override { return left_collapsed; }
  bool isRightSidebarCollapsed() const override { return right_collapsed; }
  bool isPaneFullscreen() const override { return pane_fullscreen; }
  void setLeftSidebarCollapsed(bool collapsed) override {
    left_collapsed = collapsed;
    apply();
  }
  void setRightSidebarCollapsed(bool collapsed) override {
    right_collapsed = collapsed;
    apply();
  }
  void setPaneFullscreen(bool fullscreen) override {
    pane_fullscreen = fullscreen;
    apply();
  }

  // The flags are public so that a table of cases can name them through pointers to members.
  bool left_collapsed = false;
  bool right_collapsed = false;
  bool pane_fullscreen = false;
  // What the window shows.
  bool left_shown = true;
  bool right_shown = true;

 private:
  // Works out both shown flags from the three stored ones, and has to run after each setter. With
  // the left flag at false, entering fullscreen gives left_shown false, and leaving it gives true
  // again, because the collapse flag itself was not touched.
  void apply() {
    left_shown = !pane_fullscreen && !left_collapsed;
    right_shown = !pane_fullscreen && !right_collapsed;
  }
};

// Reports the project a test puts in it and records requested switches without carrying them out,
// so the active workspace stays as the test stored it.
class FakeTabSidebar final : public TerminalController::TabSidebarModel {
 public:
  std::optional<UUID> currentProjectId() const override { return project; }
  void switchToWorkspace(const UUID& workspaceId) override { switched.push_back(workspaceId); }

  std::optional<UUID> project;
  std::vector<UUID> switched;
};

// Appends each selection, repeats included, so a test can tell two requests for one tab from a
// single request.
class FakeRightSidebar final : public TerminalController::RightSidebarModel {
 public:
  void setSelectedTab(RightSidebarTab tab) override { selected.push_back(tab); }

  std::vector<RightSidebarTab> selected;
};

// Writes its calls as text, in order, to a log owned by the test. It holds a reference, so the log
// must outlive it.
class RecordedNotes final : public NotesSidebarViewModel {
 public:
  explicit RecordedNotes(std::vector<std::string>& log) : log_(log) {}
  void setWindow(std::optional<WindowId> window) override {
    log_.push_back("window " + (window ? std::to_string(window->value) : "none"));
  }
  void openEntry(const UUID& entryId, const UUID& projectId) override {
    log_.push_back("open " + entryId.string() + " in " + projectId.string());
  }

 private:
  std::vector<std::string>& log_;
};

// The project directory for as long as it lives; it knows just the projects a test has put in its
// map.
class Projects final : public ProjectDirectory {
 public:
  Projects() { install(this); }
  ~Projects() override { install(nullptr); }
  Projects(const Projects&) = delete;
  Projects& operator=(const Projects&) = delete;

  // No current project is offered here, so the id a workspace command works with has to come from
  // the tab sidebar.
  std::optional<UUID> currentProjectId() const override { return std::nullopt; }
  std::optional<TerminalProject> currentProject() const override { return std::nullopt; }
  std::optional<TerminalProject> project(const UUID& id) const override {
    const auto found = projects.find(id);
    return found != projects.end() ? std::optional(found->second) : std::nullopt;
  }

  std::map<UUID, TerminalProject> projects;
};

// Receives the worktree sheets while it lives, keeping which sheet was asked for, its project and
// its window.
class RecordedWorktreeWindows final : public WorktreeWindows {
 public:
  RecordedWorktreeWindows() { install(this); }
  ~RecordedWorktreeWindows() override { install(nullptr); }
  RecordedWorktreeWindows(const RecordedWorktreeWindows&) = delete;
  RecordedWorktreeWindows& operator=(const RecordedWorktreeWindows&) = delete;

  void presentCreate(const UUID& projectId, std::optional<WindowId> window) override {
    presented.emplace_back("New Worktree", projectId, window);
  }
  void presentManage(const UUID& projectId, std::optional<WindowId> window) override {
    presented.emplace_back("Worktrees", projectId, window);
  }

  std::vector<std::tuple<std::string, UUID, std::optional<WindowId>>> presented;
};

// Windows whose controllers get the fakes above, with the last one's kept
// for the test to read.
struct SidebarWindows {
  // The controller takes ownership of the fakes, and the raw pointers kept here merely observe
  // them: they may be read as long as that controller is alive.
  SidebarWindows() {
    TerminalController::installSidebarLayoutMaker([this](TerminalController&) {
      auto made = std::make_unique<FakeSidebarLayout>();
      layout = made.get();
      return made;
    });
    TerminalController::installSidebarModelsMaker([this](TerminalController&) {
      auto tabs = std::make_unique<FakeTabSidebar>();
      auto right = std::make_unique<FakeRightSidebar>();
      tabSidebar = tabs.get();
      rightSidebar = right.get();
      return TerminalController::SidebarModels{std::move(tabs), std::move(right)};
    });
  }
  // Both makers capture this, so they are removed before the object goes. Copying is deleted for
  // the same reason.
  ~SidebarWindows() {
    TerminalController::installSidebarLayoutMaker(nullptr);
    TerminalController::installSidebarModelsMaker(nullptr);
  }
  SidebarWindows(const SidebarWindows&) = delete;
  SidebarWindows& operator=(const SidebarWindows&) = delete;

  // Opening another window points layout, tabSidebar and rightSidebar at the new fakes. A test
  // with two windows must take a reference to the first one's fake before it opens the second.
  Controller open(std::optional<SurfaceTree> tree = std::nullopt) { return windows.open(std::nullopt, std::move(tree)); }
  // A split down to two leaves with no zoomed node, the smallest tree in which pane fullscreen has
  // something to zoom.
  SurfaceTree twoPanes() const {
    return SurfaceTree(SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5,
                                                    SurfaceTree::Node::makeLeaf(windows.pane()),
                                                    SurfaceTree::Node::makeLeaf(windows.pane())),
                       nullptr);
  }

  TerminalWindows windows;
  FakeSidebarLayout* layout = nullptr;
  FakeTabSidebar* tabSidebar = nullptr;
  FakeRightSidebar* rightSidebar = nullptr;
};

// What validation leaves of a menu item, compared as a whole so that one check covers all three
// parts.
struct ItemShows {
  bool enabled;
  MenuItemState state;
  std::string title;

  friend bool operator==(const ItemShows&, const ItemShows&) = default;
};

// The item starts with the title "Before" and the mixed state, so a part that validation leaves
// alone shows up unchanged. A sidebar toggle gets a new title and stays mixed; a workspace item
// gets a new state and stays "Before".
ItemShows validated(TerminalController& controller, std::string action, MenuRepresentedObject represented = {}) {
  MenuItem item{.title = "Before", .action = std::move(action), .state = MenuItemState::mixed,
                .representedObject = std::move(represented)};
  const bool enabled = controller.validateMenuItem(item);
  return {enabled, item.state, item.title};
}

TEST(TerminalControllerSidebars, TogglingTwiceRestoresTheFlagAndPaneFullscreenKeepsTheLayoutHidden) {
  SidebarWindows sidebars;
  const Controller controller = sidebars.open();
  FakeSidebarLayout& layout = *sidebars.layout;
  struct Case {
    std::string action;
    bool FakeSidebarLayout::*collapsed;
    bool FakeSidebarLayout::*shown;
    std::string showTitle;
    std::string hideTitle;
  };
  const Case cases[] = {
      {"toggleLeftSidebar:", &FakeSidebarLayout::left_collapsed, &FakeSidebarLayout::left_shown, "Show Tab Sidebar",
       "Hide Tab Sidebar"},
      {"toggleRightSidebar:", &FakeSidebarLayout::right_collapsed, &FakeSidebarLayout::right_shown,
       "Show Right Sidebar", "Hide Right Sidebar"},
  };
  // Both sidebars start expanded. The first toggle sets the flag and hides the sidebar, so the
  // title offers to show it; the second undoes both and the title offers to hide it.
  for (const Case& row : cases) {
    ASSERT_TRUE(ControllerActions::perform(*controller, row.action));
    EXPECT_TRUE(layout.*row.collapsed) << row.action;
    EXPECT_FALSE(layout.*row.shown) << row.action;
    EXPECT_EQ(validated(*controller, row.action), (ItemShows{true, MenuItemState::mixed, row.showTitle}));
    ControllerActions::perform(*controller, row.action);
    EXPECT_FALSE(layout.*row.collapsed) << row.action;
    EXPECT_TRUE(layout.*row.shown) << row.action;
    EXPECT_EQ(validated(*controller, row.action).title, row.hideTitle);

    // In fullscreen the two toggles take the flag to true and back to false while the sidebar
    // stays hidden. Leaving then shows it, because the flag ended at false.
    layout.setPaneFullscreen(true);
    ControllerActions::perform(*controller, row.action);
    EXPECT_TRUE(layout.*row.collapsed) << row.action;
    EXPECT_FALSE(layout.*row.shown) << row.action;
    ControllerActions::perform(*controller, row.action);
    EXPECT_FALSE(layout.*row.collapsed) << row.action;
    EXPECT_FALSE(layout.*row.shown) << row.action;
    layout.setPaneFullscreen(false);
    EXPECT_TRUE(layout.*row.shown) << row.action;
  }
}

TEST(TerminalControllerSidebars, ATabsRawValueExpandsTheRightSidebarAndSelectsIt) {
  SidebarWindows sidebars;
  const Controller controller = sidebars.open();
  sidebars.layout->setRightSidebarCollapsed(true);

  // None of these names a tab: raw values are matched with their case, and the last two are not
  // strings at all.
  const MenuRepresentedObject nothing[] = {std::string("Docker"), std::string(""), UUID(), std::monostate{}};
  for (const MenuRepresentedObject& represented : nothing) {
    // The command is found and performed, hence true, even though it changes nothing for these
    // values.
    ASSERT_TRUE(ControllerActions::perform(*controller, "showRightSidebarTab:", represented));
  }
  EXPECT_TRUE(sidebars.layout->right_collapsed);
  EXPECT_TRUE(sidebars.rightSidebar->selected.empty());

  ControllerActions::perform(*controller, "showRightSidebarTab:", std::string("docker"));
  EXPECT_FALSE(sidebars.layout->right_collapsed);
  EXPECT_EQ(sidebars.rightSidebar->selected, std::vector<RightSidebarTab>{RightSidebarTab::docker});
}

TEST(TerminalControllerSidebars, TheHelpAndBrowserTabsAreAskedOfEveryWindowAndExpandOnlyThisOne) {
  SidebarWindows sidebars;
  const Controller other = sidebars.open();
  // Taken now, because the second open moves sidebars.layout on to the new window's fake.
  FakeSidebarLayout& otherLayout = *sidebars.layout;
  const Controller controller = sidebars.open();
  struct Case {
    void (TerminalController::*command)();
    std::string tab;
  };
  const Case cases[] = {{&TerminalController::openHelpTab, "help"},
                        {&TerminalController::revealBrowserSidebar, "browser"}};
  for (const Case& row : cases) {
    // Collapsed anew for each case, since the command of the round before has expanded this
    // window's sidebar.
    otherLayout.setRightSidebarCollapsed(true);
    sidebars.layout->setRightSidebarCollapsed(true);
    // A new recorder per case starts empty, so exactly one notice must come from the command just
    // called.
    const testing::NotificationRecorder posted({RightSidebarViewModel::focusNotification});
    ((*controller).*row.command)();
    ASSERT_EQ(posted.posted().size(), 1u) << row.tab;
    EXPECT_EQ(posted.posted()[0].sender, nullptr);
    EXPECT_EQ(posted.posted()[0].userInfo.get<std::string>("tab"), row.tab);
    EXPECT_FALSE(sidebars.layout->right_collapsed) << row.tab;
    EXPECT_TRUE(otherLayout.right_collapsed) << row.tab;
  }
  EXPECT_TRUE(validated(*controller, "openHelpTab:").enabled);
}

TEST(TerminalControllerSidebars, ANoteOpensInTheNotesPanelMadeOnFirstUse) {
  std::vector<std::string> log;
  // Has to be installed before the first note is shown, because that is when the panel is made.
  NotesSidebarViewModel::installMaker([&log] { return std::make_unique<RecordedNotes>(log); });
  SidebarWindows sidebars;
  const Controller controller = sidebars.open();
  sidebars.layout->setRightSidebarCollapsed(true);
  const UUID project;
  const UUID first;
  const UUID second;
  controller->showNote(first, project);
  controller->showNote(second, project);
  // The maker refers to a log that is local to this test, so it must not stay installed
  // afterwards.
  NotesSidebarViewModel::installMaker(nullptr);

  EXPECT_FALSE(sidebars.layout->right_collapsed);
  // The notes tab is selected again for the second note, although the panel is already there.
  EXPECT_EQ(sidebars.rightSidebar->selected, (std::vector<RightSidebarTab>{RightSidebarTab::notes, RightSidebarTab::notes}));
  // One window line for two notes shows that the panel was made once and then reused. The window
  // comes before the first entry is opened.
  EXPECT_EQ(log, (std::vector<std::string>{"window " + std::to_string(controller->window()->id().value),
                                           "open " + first.string() + " in " + project.string(),
                                           "open " + second.string() + " in " + project.string()}));
  // Without the notes' own code, the panel is a stand-in.
  EXPECT_FALSE(NotesSidebarViewModel::make()->isAvailable());
}

TEST(TerminalControllerSidebars, PaneFullscreenZoomsTheFocusedPaneOfASplitOnly) {
  SidebarWindows sidebars;
  const Controller single = sidebars.open();
  FakeSidebarLayout& singleLayout = *sidebars.layout;
  // With a single pane, fullscreen hides both sidebars but leaves the tree unzoomed, as there is
  // no other pane to hide.
  ControllerActions::perform(*single, "togglePaneFullscreen:");
  EXPECT_TRUE(singleLayout.pane_fullscreen);
  EXPECT_FALSE(singleLayout.left_shown || singleLayout.right_shown);
  EXPECT_EQ(single->surfaceTree.get().zoomed(), nullptr);
  EXPECT_EQ(validated(*single, "togglePaneFullscreen:").state, MenuItemState::on);

  const SurfaceTree tree = sidebars.twoPanes();
  const Controller split = sidebars.open(tree);
  // Focus decides which pane gets zoomed, so the second one is focused and must be the one found
  // zoomed below.
  split->focusedSurfaceDidChange(tree.surfaceAt(1));
  ControllerActions::perform(*split, "togglePaneFullscreen:");
  ASSERT_NE(split->surfaceTree.get().zoomed(), nullptr);
  EXPECT_EQ(*split->surfaceTree.get().zoomed(), *tree.root()->contains(*tree.surfaceAt(1)));
  ControllerActions::perform(*split, "togglePaneFullscreen:");
  EXPECT_FALSE(sidebars.layout->pane_fullscreen);
  EXPECT_TRUE(sidebars.layout->left_shown && sidebars.layout->right_shown);
  EXPECT_EQ(split->surfaceTree.get().zoomed(), nullptr);
  EXPECT_EQ(validated(*split, "togglePaneFullscreen:").state, MenuItemState::off);

  // A zoom made by another command goes too when pane fullscreen ends.
  ControllerActions::perform(*split, "togglePaneFullscreen:");
  // Moves the zoom from the second pane to the first while fullscreen is on, so that leaving has
  // to clear a zoom it did not set.
  split->setSurfaceTree(SurfaceTree(split->surfaceTree.get().root(), tree.root()->contains(*tree.surfaceAt(0))));
  ControllerActions::perform(*split, "togglePaneFullscreen:");
  EXPECT_EQ(split->surfaceTree.get().zoomed(), nullptr);
  // Just the zoom is gone: the root is still the one the window was opened with.
  EXPECT_EQ(split->surfaceTree.get().root(), tree.root());
}

// A window whose tab sidebar shows a project with three workspaces. Tests edit project and then
// call store(), because the directory holds a copy and the controller sees nothing of an edit
// until then.
struct WorkspaceFixture : SidebarWindows {
  WorkspaceFixture() {
    project.workspaces = std::vector<ProjectWorkspace>{
        {.id = UUID(), .name = "A", .folderPath = "/src/acme-a"},
        {.id = UUID(), .name = "B", .folderPath = "/src/acme-b"},
        {.id = UUID(), .name = "C", .folderPath = "/src/acme-c"},
    };
    // Must come before the next line: tabSidebar is null until a controller has been opened.
    controller = open();
    tabSidebar->project = project.id;
  }
  const UUID& workspace(std::size_t index) const { return (*project.workspaces)[index].id; }
  // Overwrites the copy stored earlier under the same id; a plain insert would keep the old one
  // and the edit would be lost.
  void store() { projects.projects.insert_or_assign(project.id, project); }

  Projects projects;
  TerminalProject project{.id = UUID(), .name = "acme", .folderPath = "/src/acme"};
  Controller controller;
};

TEST(TerminalControllerWorkspaces, NextAndPreviousWrapAroundTheProjectsWorkspaces) {
  WorkspaceFixture fixture;
  struct Case {
    std::optional<std::size_t> active;
    std::string action;
    std::size_t selected;
  };
  // Indexes run from 0 to 2, so next from 2 wraps to 0 and previous from 0 wraps to 2. With no
  // active workspace the step counts from the first: next gives 1, and previous wraps to 2.
  const Case cases[] = {
      {2, "nextWorkspace:", 0},
      {0, "previousWorkspace:", 2},
      {1, "nextWorkspace:", 2},
      {std::nullopt, "nextWorkspace:", 1},
      {std::nullopt, "previousWorkspace:", 2},
  };
  for (const Case& row : cases) {
    fixture.project.activeWorkspaceId =
        row.active ? std::optional(fixture.workspace(*row.active)) : std::nullopt;
    fixture.store();
    // The fake appends, so without this the comparison below would also meet the switches of
    // earlier cases.
    fixture.tabSidebar->switched.clear();
    EXPECT_TRUE(validated(*fixture.controller, row.action).enabled) << row.action;
    ControllerActions::perform(*fixture.controller, row.action);
    EXPECT_EQ(fixture.tabSidebar->switched, std::vector<UUID>{fixture.workspace(row.selected)}) << row.action;
  }

  // One workspace is nowhere to step to.
  fixture.project.workspaces->resize(1);
  // The shortened list has to be stored too, or the commands would still find three workspaces.
  fixture.store();
  fixture.tabSidebar->switched.clear();
  // The commands are performed as well as validated, since they must refuse by themselves and not
  // rely on the item being disabled.
  for (const char* action : {"nextWorkspace:", "previousWorkspace:"}) {
    ControllerActions::perform(*fixture.controller, action);
    EXPECT_FALSE(validated(*fixture.controller, action).enabled);
  }
  EXPECT_TRUE(fixture.tabSidebar->switched.empty());
}

TEST(TerminalControllerWorkspaces, TheActiveWorkspacesSwitchItemIsTickedAndDisabled) {
  WorkspaceFixture fixture;
  fixture.project.activeWorkspaceId = fixture.workspace(0);
  fixture.store();
  // An item is ticked when its id equals the active workspace's, and a ticked item is disabled, as
  // there is nowhere to switch to.
  EXPECT_EQ(validated(*fixture.controller, "switchToWorkspace:", fixture.workspace(0)),
            (ItemShows{false, MenuItemState::on, "Before"}));
  EXPECT_EQ(validated(*fixture.controller, "switchToWorkspace:", fixture.workspace(1)),
            (ItemShows{true, MenuItemState::off, "Before"}));
  // An item without an id does not match an active workspace, so it is not ticked.
  EXPECT_EQ(validated(*fixture.controller, "switchToWorkspace:").state, MenuItemState::off);

  // Neither an active workspace nor an id: the same, so ticked and disabled.
  fixture.project.activeWorkspaceId.reset();
  fixture.store();
  EXPECT_EQ(validated(*fixture.controller, "switchToWorkspace:"), (ItemShows{false, MenuItemState::on, "Before"}));

  ControllerActions::perform(*fixture.controller, "switchToWorkspace:", fixture.workspace(2));
  // The same id as text is ignored: the represented object has to be a UUID, so just the call
  // before this one leaves a switch.
  ControllerActions::perform(*fixture.controller, "switchToWorkspace:", fixture.workspace(2).string());
  EXPECT_EQ(fixture.tabSidebar->switched, std::vector<UUID>{fixture.workspace(2)});
}

TEST(TerminalControllerWorkspaces, TheSheetsNeedAProjectWithAFolder) {
  WorkspaceFixture fixture;
  const RecordedWorktreeWindows sheets;
  struct Case {
    std::optional<std::string> folder;
    bool enabled;
  };
  // A folder of nothing but spaces, tabs and line breaks counts as none, like a missing one.
  const Case cases[] = {{"/src/acme", true}, {" \n\t", false}, {"", false}, {std::nullopt, false}};
  for (const Case& row : cases) {
    fixture.project.folderPath = row.folder;
    fixture.store();
    for (const char* action : {"newWorkspace:", "manageWorkspaces:"}) {
      EXPECT_EQ(validated(*fixture.controller, action).enabled, row.enabled) << action << " " << row.folder.value_or("none");
    }
  }

  // The last case stored a project without a folder, and both sheets are still presented: the
  // folder decides whether the item is enabled, not whether the command runs.
  ControllerActions::perform(*fixture.controller, "newWorkspace:");
  ControllerActions::perform(*fixture.controller, "manageWorkspaces:");
  const std::optional<WindowId> window = fixture.controller->window()->id();
  // Each sheet gets the id of the project in the sidebar and of the window the command was sent
  // to.
  EXPECT_EQ(sheets.presented, (std::vector<std::tuple<std::string, UUID, std::optional<WindowId>>>{
                                  {"New Worktree", fixture.project.id, window}, {"Worktrees", fixture.project.id, window}}));
}

TEST(TerminalControllerWorkspaces, EveryItemIsDisabledWithoutAProject) {
  WorkspaceFixture fixture;
  fixture.project.activeWorkspaceId = fixture.workspace(0);
  fixture.store();
  const RecordedWorktreeWindows sheets;
  const std::vector<std::string> actions = {"newWorkspace:", "manageWorkspaces:", "switchToWorkspace:",
                                            "nextWorkspace:", "previousWorkspace:"};
  // The sidebar shows no project; then one the directory does not know.
  for (const std::optional<UUID> shown : {std::optional<UUID>(), std::optional(UUID())}) {
    fixture.tabSidebar->project = shown;
    for (const std::string& action : actions) {
      EXPECT_FALSE(validated(*fixture.controller, action, fixture.workspace(1)).enabled) << action;
      // Switching is validated but not performed here, so the empty list checked below speaks for
      // the two stepping commands.
      if (action != "switchToWorkspace:") ControllerActions::perform(*fixture.controller, action);
    }
  }
  EXPECT_TRUE(fixture.tabSidebar->switched.empty());
  // Only the project the sidebar names reaches the sheets, known or not.
  EXPECT_EQ(sheets.presented.size(), 2u);
}

TEST(TerminalControllerSidebars, WithoutTheSidebarsEveryCommandDoesNothingAndOffersToHide) {
  TerminalWindows windows;
  Projects projects;
  const RecordedWorktreeWindows sheets;
  // Two panes, because a single pane would not be zoomed in any case and the unchanged tree below
  // would prove nothing.
  const SurfaceTree tree = SurfaceTree(SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5,
                                                                    SurfaceTree::Node::makeLeaf(windows.pane()),
                                                                    SurfaceTree::Node::makeLeaf(windows.pane())),
                                       nullptr);
  const Controller controller = windows.open(std::nullopt, tree);
  const testing::NotificationRecorder posted({RightSidebarViewModel::focusNotification});
  // Performing reports true for all of these: the action is known, and the command itself returns
  // early when it finds no sidebar.
  for (const char* action : {"toggleLeftSidebar:", "toggleRightSidebar:", "togglePaneFullscreen:", "newWorkspace:",
                             "manageWorkspaces:", "nextWorkspace:", "previousWorkspace:"}) {
    EXPECT_TRUE(ControllerActions::perform(*controller, action)) << action;
  }
  ControllerActions::perform(*controller, "showRightSidebarTab:", std::string("docker"));
  ControllerActions::perform(*controller, "switchToWorkspace:", UUID());
  // Returns at the missing sidebar model, before a notes panel would be made.
  controller->showNote(UUID(), UUID());
  controller->openHelpTab();

  // Pane fullscreen stops at the missing layout, before it gets to zooming.
  EXPECT_EQ(controller->surfaceTree.get(), tree);
  EXPECT_TRUE(sheets.presented.empty());
  // The notice needs no sidebar of this window: other windows' take it.
  EXPECT_EQ(posted.posted().size(), 1u);
  // With no layout a sidebar does not count as collapsed, so the titles offer to hide it, and the
  // items stay enabled.
  EXPECT_EQ(validated(*controller, "toggleLeftSidebar:"), (ItemShows{true, MenuItemState::mixed, "Hide Tab Sidebar"}));
  EXPECT_EQ(validated(*controller, "toggleRightSidebar:"), (ItemShows{true, MenuItemState::mixed, "Hide Right Sidebar"}));
  EXPECT_EQ(validated(*controller, "togglePaneFullscreen:"), (ItemShows{true, MenuItemState::off, "Before"}));
  // Unlike the toggles, the help item is disabled when the window has no sidebars, although its
  // command still posts the notice counted above.
  EXPECT_FALSE(validated(*controller, "openHelpTab:").enabled);
}

}  // namespace
}  // namespace vorlix
