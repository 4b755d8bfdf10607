/*
 * Checks terminal window controllers against fake windows, a fake desktop and a task queue that
 * runs only when told to. Most tests build a TerminalWindows, optionally from configuration text,
 * open controllers through it and compare the controller's answers with what the fake view
 * recorded. A `prepare` hook, where set, changes the fake view before the controller loads it.
 * Tables of cases cover the rules for style names, folder tags, project scope, position and size.
 * Sidebar layout makers are installed globally, so the test that installs one removes it again.
 */
#include "terminal/windows/TerminalController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/LastWindowPosition.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/ControllerActions.h"

namespace vorlix {
namespace {

using testing::TerminalWindows;

SurfaceConfiguration withCommand(std::optional<std::string> command) {
  SurfaceConfiguration configuration;
  configuration.command = std::move(command);
  return configuration;
}

// Only a command with text in it makes the window unrestorable; an empty one counts as no command.
// The controller, its view and the view's identifier have to agree on the answer.
TEST(TerminalController, AWindowStartedForACommandIsNotRestored) {
  struct Case {
    const char* name;
    std::optional<SurfaceConfiguration> baseConfig;
    bool restorable;
  };
  const Case cases[] = {
      {"no configuration", std::nullopt, true},
      {"no command", withCommand(std::nullopt), true},
      {"an empty command", withCommand(""), true},
      {"a command", withCommand("sleep 1000"), false},
  };
  TerminalWindows windows;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const auto controller = windows.open(row.baseConfig);
    const testing::FakeTerminalWindowView& view = *windows.viewOf(*controller);
    EXPECT_EQ(controller->restorable(), row.restorable);
    EXPECT_EQ(view.restorable, row.restorable);
    EXPECT_EQ(view.windowIdentifier, row.restorable ? "TerminalWindowRestoration" : "");
  }
}

// Turning decoration off wins over any title bar style, so both `tabs` and `hidden` end as the
// plain window. An unknown style such as `sideways` gives the same result as no setting at all.
TEST(TerminalController, TheStyleNameFollowsDecorationThenTitlebarStyle) {
  struct Case {
    const char* config;
    const char* style;
  };
  const Case cases[] = {
      {"", "TerminalTransparentTitlebar"},
      {"window-decoration = none\nmacos-titlebar-style = tabs\n", "Terminal"},
      {"window-decoration = none\nmacos-titlebar-style = hidden\n", "Terminal"},
      {"macos-titlebar-style = native\n", "Terminal"},
      {"macos-titlebar-style = transparent\n", "TerminalTransparentTitlebar"},
      // The desktops here are all older than the title bar tabs' newest form.
      {"macos-titlebar-style = tabs\n", "TerminalTabsTitlebarVentura"},
      {"macos-titlebar-style = hidden\n", "TerminalHiddenTitlebar"},
      {"macos-titlebar-style = sideways\n", "TerminalTransparentTitlebar"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.config);
    const testing::LoadedConfig loaded(row.config);
    const Config config = loaded.config();
    EXPECT_EQ(TerminalController::windowStyleName(&config), row.style);
  }
  // Without a configuration the plain window is chosen, not the transparent title bar that an
  // empty configuration gives.
  EXPECT_EQ(TerminalController::windowStyleName(nullptr), "Terminal");

  // Opening a real controller shows that the computed name is the one its window is made with.
  TerminalWindows windows("macos-titlebar-style = hidden\n");
  windows.open();
  EXPECT_EQ(windows.styles, std::vector<std::string>{"TerminalHiddenTitlebar"});
}

// Folders of a project P at /p: workspaces /p/ws and, inside it, /p/ws/deep.
struct Projects {
  // The tests rely on default-constructed ids differing from one another.
  UUID p;
  UUID ws;
  UUID deep;
  // Names neither workspace in the list, so a tag carrying it can only have come from the
  // project's `activeWorkspaceId`, not from a folder match.
  UUID active;
  TerminalProject project() const {
    return {.id = p, .folderPath = "/p",
            .workspaces = std::vector<ProjectWorkspace>{{.id = ws, .name = "ws", .folderPath = "/p/ws"},
                                                        {.id = deep, .name = "deep", .folderPath = "/p/ws/deep/"}},
            .activeWorkspaceId = active};
  }
};

// Each path goes through both functions: normalizedFolderKey cleans it and railTag places it in
// the project. `tagged` is separate from `workspace` because a tag may exist without naming a
// workspace.
TEST(TerminalController, RailTagsAndFolderKeys) {
  const Projects ids;
  const TerminalProject project = ids.project();
  struct Case {
    const char* reason;
    std::optional<std::string> path;
    std::optional<std::string> key;
    std::optional<UUID> workspace;  // the rail tag's, when it has one
    bool tagged;
  };
  const std::string home = std::string(Environment::process().variable("HOME").value_or(""));
  // The holding test works on whole path components: `/p/ws2` begins with the text `/p/ws` but
  // lies outside that folder, so only the project at `/p` holds it and the active workspace is
  // used. `/p/ws/deep/src` lies in both workspaces and goes to the longer one, although that
  // folder is stored with a trailing slash.
  const Case cases[] = {
      {"a file URL's path is the folder", "file:///p/ws/src", "/p/ws/src", ids.ws, true},
      {"a file URL's escapes are decoded", "file://host/p/ws/a%20b", "/p/ws/a b", ids.ws, true},
      {"~ is the home folder", "~/code", home + "/code", std::nullopt, false},
      {"a relative path has no key", "p/ws", std::nullopt, std::nullopt, false},
      {"no path has no key", std::nullopt, std::nullopt, std::nullopt, false},
      {"trailing slashes go", "/p/ws///", "/p/ws", ids.ws, true},
      {". and .. are resolved", "/p/other/../ws/./x", "/p/ws/x", ids.ws, true},
      {"a decomposed é is the precomposed one", "/p/ws/caf\x65\xCC\x81", "/p/ws/caf\xC3\xA9", ids.ws, true},
      {"case is kept: these file systems tell it", "/P/WS", "/P/WS", std::nullopt, false},
      {"/tmp is no alias of /private/tmp here", "/tmp/x", "/tmp/x", std::nullopt, false},
      {"/p/ws does not hold /p/ws2", "/p/ws2", "/p/ws2", ids.active, true},
      {"nested workspaces resolve to the deepest", "/p/ws/deep/src", "/p/ws/deep/src", ids.deep, true},
      {"the project folder alone gives the active workspace", "/p/docs", "/p/docs", ids.active, true},
      {"outside the project there is no tag", "/q", "/q", std::nullopt, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.reason);
    EXPECT_EQ(TerminalController::normalizedFolderKey(row.path), row.key);
    const std::optional<TerminalController::RailTag> tag = TerminalController::railTag(row.path, project);
    EXPECT_EQ(tag.has_value(), row.tagged);
    // The workspace is compared only when there is a tag, since reading an empty optional is
    // undefined.
    if (tag) {
      EXPECT_EQ(tag->workspaceId, row.workspace);
    }
  }
  TerminalProject listless = project;
  listless.workspaces.reset();
  listless.activeWorkspaceId.reset();
  // The folder still lies in the project, so a tag exists, but with no list and no active id it
  // names no workspace. That differs from having no tag.
  EXPECT_EQ(TerminalController::railTag("/p/ws", listless), TerminalController::RailTag{});
}

// A directory whose current project is set by the test; the id is derived from the project, so the
// two cannot disagree.
class FixedDirectory final : public ProjectDirectory {
 public:
  std::optional<UUID> currentProjectId() const override {
    return current ? std::optional(current->id) : std::nullopt;
  }
  std::optional<TerminalProject> currentProject() const override { return current; }

  std::optional<TerminalProject> current;
};

// The restoring tag decides first, even when it is empty. Next comes the parent's scope, if it has
// a project and that project is current or no project is current. Otherwise the current project is
// used, provided the working directory lies inside its folder.
TEST(TerminalController, TheProjectScopeComesFromTheTagTheParentOrTheFolder) {
  using Scope = TerminalController::ScopeIds;
  const Projects q;
  const UUID p;
  const UUID pWorkspace;
  // The parent belongs to a project other than the one the directory offers in the table, so each
  // expected scope shows which source was used.
  const Scope parentInP{p, pWorkspace};
  struct Case {
    const char* name;
    std::optional<TerminalController::RestoringProjectTag> restoring;
    std::optional<Scope> parent;
    bool currentIsQ;
    std::optional<std::string> workingDirectory;
    Scope chosen;
  };
  const Case cases[] = {
      {"a restoring tag wins over the parent", TerminalController::RestoringProjectTag{q.p, q.ws}, parentInP, true,
       "/elsewhere", {q.p, q.ws}},
      {"a restoring tag without a project gives none", TerminalController::RestoringProjectTag{}, parentInP, false,
       std::nullopt, {}},
      {"no current project follows the parent", std::nullopt, parentInP, false, std::nullopt, parentInP},
      {"a parent in no project is not followed", std::nullopt, Scope{}, true, "/p/ws", {q.p, q.ws}},
      {"another current project is followed into its folder", std::nullopt, parentInP, true, "/p/ws/deep",
       {q.p, q.deep}},
      {"another current project outside its folder gives none", std::nullopt, parentInP, true, "/elsewhere", {}},
      {"no folder gives none", std::nullopt, std::nullopt, true, std::nullopt, {}},
      {"no project at all gives none", std::nullopt, std::nullopt, false, "/p/ws", {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    FixedDirectory directory;
    // Left unset, the directory exists but has no current project, which is a different case from
    // the null directory at the end.
    if (row.currentIsQ) directory.current = q.project();
    EXPECT_EQ(TerminalController::chooseProjectScope(row.restoring, row.parent, &directory, row.workingDirectory),
              row.chosen);
  }
  // The parent's project is followed while it is the current one.
  FixedDirectory directory;
  // `/elsewhere` is outside `/p`, so the result can only come from the parent. In the table the
  // same folder gives nothing, because there another project is current.
  directory.current = TerminalProject{.id = p, .folderPath = "/p"};
  EXPECT_EQ(TerminalController::chooseProjectScope(std::nullopt, parentInP, &directory, "/elsewhere"), parentInP);
  EXPECT_EQ(TerminalController::chooseProjectScope(std::nullopt, std::nullopt, nullptr, "/p"), Scope{});
}

TEST(TerminalController, ANewWindowFollowsItsParentsProject) {
  TerminalWindows windows;
  const auto parent = windows.open();
  const UUID project;
  // Set on the parent after it opened, so the child has to read the parent's scope at the time it
  // is created.
  parent->projectScope().projectId.set(project);
  const auto child = TerminalController::create(windows.app, std::nullopt, std::nullopt, windows.viewOf(*parent));
  EXPECT_EQ(child->projectScope().projectId.get(), project);
  // The parent has no workspace, and none is made up for the child.
  EXPECT_EQ(child->projectScope().workspaceId.get(), std::nullopt);
}

TEST(TerminalController, LoadingFocusesAOnePaneTreeOnlyAndShowsTheContent) {
  TerminalWindows windows;
  const auto single = windows.open();
  // With a single pane there is no doubt about which one to focus, so loading does it.
  EXPECT_EQ(single->focusedSurface(), single->surfaceTree.get().surfaceAt(0));
  const std::vector<testing::FakeTerminalWindowView::Content>& contents = windows.viewOf(*single)->contents;
  // An ASSERT rather than an EXPECT, as the lines below index the first element.
  ASSERT_EQ(contents.size(), 1u);
  // The controller serves as both view model and delegate of the content it shows.
  EXPECT_EQ(contents[0].viewModel, single.get());
  EXPECT_EQ(contents[0].delegate, single.get());

  const SurfaceTree split(SurfaceTree::Node::makeSplit(SplitDirection::vertical, 0.5,
                                                       SurfaceTree::Node::makeLeaf(windows.pane()),
                                                       SurfaceTree::Node::makeLeaf(windows.pane())),
                          nullptr);
  const auto restored = windows.open(std::nullopt, split);
  // With two panes loading picks neither and leaves the focus empty.
  EXPECT_EQ(restored->focusedSurface(), nullptr);
}

TEST(TerminalController, AllPanesHoldTheLeavesOfEveryWindowInWindowOrder) {
  TerminalWindows windows;
  const std::shared_ptr<SurfaceViewModel> left = windows.pane();
  const std::shared_ptr<SurfaceViewModel> right = windows.pane();
  const SurfaceTree split(SurfaceTree::Node::makeSplit(SplitDirection::vertical, 0.5, SurfaceTree::Node::makeLeaf(left),
                                                       SurfaceTree::Node::makeLeaf(right)),
                          nullptr);
  // Opened first, so both of its leaves come before the pane of the window opened after it, left
  // before right within the split.
  const auto background = windows.open(std::nullopt, split);
  const auto front = windows.open();
  EXPECT_THAT(TerminalController::allPanes(),
              ::testing::ElementsAre(left, right, front->surfaceTree.get().surfaceAt(0)));
}

// New tabs join their group themselves; a window that loads inside one
// leaves it, unless it is in full screen.
TEST(TerminalController, AWindowLoadedIntoAGroupLeavesIt) {
  for (const bool fullScreen : {false, true}) {
    SCOPED_TRACE(fullScreen);
    TerminalWindows windows;
    testing::FakePlatformWindow neighbour;
    std::optional<TabGroup> group;
    // Puts the view into the neighbour's tab group before the controller loads it, as if the
    // system had tabbed it there.
    windows.prepare = [&](testing::FakeTerminalWindowView& view) {
      view.fullScreen = fullScreen;
      group.emplace(neighbour.id());
      // A failed ASSERT leaves only this lambda, not the test, and the macro needs a function
      // returning void, which the lambda is.
      ASSERT_TRUE(group->add(view.id(), TabOrdering::above, neighbour.id()));
    };
    const auto controller = windows.open();
    // In full screen both windows stay in the group; otherwise only the neighbour is left.
    EXPECT_EQ(group->windows().size(), fullScreen ? 2u : 1u);
  }
}

TEST(TerminalController, NoTwoControllersShareATabScope) {
  TerminalWindows windows;
  const auto one = windows.open();
  const auto other = windows.open();
  EXPECT_NE(one->tabScopeId(), other->tabScopeId());
  const UUID kept = other->tabScopeId();
  // An id held by another controller is refused, and the controller keeps its own.
  other->adoptTabScopeId(one->tabScopeId());
  EXPECT_EQ(other->tabScopeId(), kept);
  // None is ignored too, so a controller is never left without an id.
  other->adoptTabScopeId(std::nullopt);
  EXPECT_EQ(other->tabScopeId(), kept);
  // A fresh id that no controller holds is taken over, as when a saved one is restored.
  const UUID saved;
  other->adoptTabScopeId(saved);
  EXPECT_EQ(other->tabScopeId(), saved);
}

TEST(TerminalController, APresentationRunsOnceUnlessCancelledFirst) {
  TerminalWindows windows;
  int shown = 0;
  const auto present = [&shown] { ++shown; };

  const auto controller = windows.open();
  controller->scheduleInitialPresentation(present);
  // Scheduling only queues the presentation; nothing is shown until the queue runs.
  EXPECT_EQ(shown, 0);
  windows.queue.runUntilIdle();
  EXPECT_EQ(shown, 1);

  // A newer schedule cancels the older one.
  controller->scheduleInitialPresentation(present);
  controller->scheduleInitialPresentation(present);
  windows.queue.runUntilIdle();
  // Two schedules add one to the count, from 1 to 2. If the older one still ran, this would be 3.
  EXPECT_EQ(shown, 2);

  // A window closed first is never shown.
  controller->scheduleInitialPresentation(present);
  windows.viewOf(*controller)->close();
  windows.queue.runUntilIdle();
  EXPECT_EQ(shown, 2);

  // Nor is that of a controller gone first.
  std::shared_ptr<TerminalController> gone = windows.open(std::nullopt, std::nullopt, false);
  gone->scheduleInitialPresentation(present);
  // The queued task outlives the controller, so it has to notice that the controller is gone
  // before presenting.
  gone.reset();
  windows.queue.runUntilIdle();
  EXPECT_EQ(shown, 2);
}

TEST(TerminalController, TheConfiguredPositionIsTheTopLeftCornersDistanceInsideTheScreen) {
  // The visible frame is 1440 × 870 from the bottom left; the frame 800 × 600.
  const Rect frame{{50, 60}, {800, 600}};
  struct Case {
    const char* config;
    Point origin;
  };
  // The configuration measures y downwards from the top, the frame upwards from the bottom: y = 0
  // gives 870 - 600 - 0 = 270. Results are held inside the screen: y = 2000 gives -1730, raised to
  // 0; y = -50 gives 320, lowered to 270; x = 3000 is lowered to 1440 - 800 = 640. With only y
  // configured the frame keeps its origin.
  const Case cases[] = {
      {"window-position-x = 0\nwindow-position-y = 0\n", {0, 270}},
      {"window-position-x = 100\nwindow-position-y = 2000\n", {100, 0}},
      {"window-position-x = 3000\nwindow-position-y = -50\n", {640, 270}},
      {"window-position-y = 10\n", {50, 60}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.config);
    TerminalWindows windows(row.config);
    const auto controller = windows.open(std::nullopt, std::nullopt, false);
    // Only the origin may change; the size comes back as it was given.
    EXPECT_EQ(controller->positionedFrame(windows.desktop.screenList.front(), frame), (Rect{row.origin, frame.size}));
  }
}

TEST(TerminalController, MaximizedWindowsDefaultToTheVisibleFrame) {
  TerminalWindows windows("maximize = true\n");
  const auto controller = windows.open();
  const Rect visible = windows.desktop.screenList.front().visibleFrame;
  testing::FakeTerminalWindowView& view = *windows.viewOf(*controller);
  EXPECT_EQ(controller->defaultSize(), TerminalController::DefaultSize(visible));
  EXPECT_EQ(view.windowFrame, visible);
  EXPECT_FALSE(controller->differsFromDefaultSize(visible));
  // A difference of a single unit in width already counts as differing from the default size.
  view.windowFrame.size.width -= 1;
  EXPECT_TRUE(controller->differsFromDefaultSize(visible));
  // Goes through the selector, as a menu item would, and has to undo the change just made.
  ControllerActions::perform(*controller, "returnToDefaultSize:");
  EXPECT_EQ(view.windowFrame, visible);
}

// Fixed widths adding up to 300, so the expected content widths can be worked out by hand.
class FixedSidebars final : public TerminalController::SidebarLayout {
 public:
  double sidebarWidth() const override { return 200; }
  double rightSidebarWidth() const override { return 100; }
};

// A pane with an initial size gives its window the content's natural size
// with both sidebars beside it, kept on the screen.
TEST(TerminalController, AnInitialSizeGivesTheNaturalSizeWithTheSidebars) {
  struct Case {
    Size natural;
    Size content;
    bool atDefaultSize;
  };
  // The sidebars add 300 to the width and nothing to the height: 800 + 300 = 1100 by 600 fits.
  // 1400 + 300 = 1700 by 1000 does not, and is cut to the visible 1440 by 870, which is why that
  // window then differs from its default size.
  const Case cases[] = {
      {{800, 600}, {1100, 600}, true},
      // Too large for the screen: the window is as large as it can be.
      {{1400, 1000}, {1440, 870}, false},
  };
  // The maker is shared by all controllers and has to be in place before the windows of the loop
  // are opened.
  TerminalController::installSidebarLayoutMaker([](TerminalController&) { return std::make_unique<FixedSidebars>(); });
  for (const Case& row : cases) {
    TerminalWindows windows;
    // Captures the row by reference, which holds because `windows` is made anew in each pass and
    // does not outlive it.
    windows.prepare = [&row](testing::FakeTerminalWindowView& view) { view.naturalSize = row.natural; };
    const std::shared_ptr<SurfaceViewModel> pane = windows.pane();
    // The requested size is passed on to the content unchanged, while the window's own size
    // follows the natural size set above.
    pane->initialSize = Size{640, 480};
    const auto controller = windows.open(std::nullopt, SurfaceTree(pane));
    testing::FakeTerminalWindowView& view = *windows.viewOf(*controller);
    EXPECT_EQ(controller->defaultSize(), TerminalController::DefaultSize(TerminalController::ContentIntrinsicSize{}));
    EXPECT_EQ(view.contentArea, row.content);
    EXPECT_TRUE(windows.desktop.screenList.front().visibleFrame.contains(view.windowFrame));
    EXPECT_EQ(view.contents.at(0).initialContentSize, (Size{640, 480}));
    EXPECT_EQ(controller->differsFromDefaultSize(TerminalController::ContentIntrinsicSize{}), !row.atDefaultSize);
  }
  // Removed before the windows below open, and so that later tests do not get sidebars 300 wide.
  TerminalController::installSidebarLayoutMaker(nullptr);

  // Without a size from the core, the only window of a start with no stored
  // size asks for its pane's standard 80 × 24 grid; a second one, for none.
  TerminalWindows windows;
  const auto first = windows.open();
  EXPECT_EQ(first->defaultSize(), TerminalController::DefaultSize(TerminalController::ContentIntrinsicSize{}));
  ASSERT_TRUE(first->focusedSurface()->initialSize);
  // The first window is still open, so this one is not alone and gets no default size.
  EXPECT_EQ(windows.open()->defaultSize(), std::nullopt);
}

TEST(TerminalController, ShowingPlacesTheWindowWhereTheLastOneWasOrCentresIt) {
  TerminalWindows windows;
  // Kept in the test's own folder, so stored positions come only from what the test writes.
  Defaults defaults(windows.folder.path() / "defaults");
  const auto centred = windows.open();
  centred->showWindow(defaults);
  testing::FakeTerminalWindowView& first = *windows.viewOf(*centred);
  // Nothing is stored yet, so the window is centred, exactly once.
  EXPECT_EQ(first.centers, 1);
  EXPECT_TRUE(first.visible);
  EXPECT_TRUE(first.key);

  // The array holds x, y, width and height, in that order, as the frame expected below shows.
  defaults.set(LastWindowPosition::shared().positionKey(), DefaultsValue::Array{100, 200, 500, 400});
  // The first window is still open, so this one has no default size that would take the place of
  // the stored 500 by 400.
  const auto placed = windows.open();
  placed->showWindow(defaults);
  testing::FakeTerminalWindowView& second = *windows.viewOf(*placed);
  EXPECT_EQ(second.centers, 0);
  // Without a default size the last window's size comes too.
  EXPECT_EQ(second.windowFrame, (Rect{{100, 200}, {500, 400}}));
}

TEST(TerminalController, AllListsTheControllersInWindowOrder) {
  TerminalWindows windows;
  const auto one = windows.open();
  testing::FakePlatformWindow other;
  // A window without a controller stands between the two and must be left out of both lists
  // without upsetting their order.
  windows.desktop.add(other);
  const auto two = windows.open();
  EXPECT_EQ(TerminalController::all(), (std::vector<TerminalController*>{one.get(), two.get()}));
  EXPECT_EQ(WindowContext::windowsInOrder(), (std::vector<const WindowContext*>{one.get(), two.get()}));
}

TEST(TerminalController, ActionsAreFoundByTheirSelector) {
  TerminalWindows windows;
  const auto controller = windows.open();
  testing::FakeTerminalWindowView& view = *windows.viewOf(*controller);
  EXPECT_TRUE(ControllerActions::perform(*controller, "toggleFloatingPane:"));
  // Stops the test here if no pane was made, as the next lines dereference it.
  ASSERT_NE(view.floatingPane, nullptr);
  EXPECT_NE(view.floatingPane->surface(), nullptr);
  EXPECT_TRUE(view.floatingPaneShown);
  // The floating pane is no pane of the tree.
  EXPECT_FALSE(controller->surfaceTree.get().contains(*view.floatingPane));
  // The second toggle hides the pane; the count of 2 below shows that both calls reached the view.
  EXPECT_TRUE(ControllerActions::perform(*controller, "toggleFloatingPane:"));
  EXPECT_FALSE(view.floatingPaneShown);
  EXPECT_EQ(view.floatingToggles, 2);
  // The selector has to match in full: without its colon it is not found, and perform reports
  // false, as for an unknown name.
  EXPECT_FALSE(ControllerActions::perform(*controller, "toggleFloatingPane"));
  EXPECT_FALSE(ControllerActions::perform(*controller, "fly:"));
}

// Subscribers are called at once with the current value and again on each assignment, even of an
// equal value.
TEST(WindowProjectScope, EveryAssignmentIsAnnouncedFromTheCurrentValueOn) {
  WindowProjectScope scope;
  std::vector<std::optional<UUID>> projects;
  std::vector<std::optional<UUID>> workspaces;
  const Connection project = scope.projectId.subscribe([&](const auto& id) { projects.push_back(id); });
  const Connection workspace = scope.workspaceId.subscribe([&](const auto& id) { workspaces.push_back(id); });
  // Nothing has been assigned yet; this one entry comes from subscribing.
  EXPECT_EQ(projects, std::vector<std::optional<UUID>>{std::nullopt});

  const UUID p;
  scope.projectId.set(p);
  scope.projectId.set(p);
  // The second assignment of the same id is announced too, hence p twice after the initial none.
  // Observers that care only about changes have to compare for themselves.
  EXPECT_EQ(projects, (std::vector<std::optional<UUID>>{std::nullopt, p, p}));
  // The two values are announced separately: setting the project tells workspace subscribers
  // nothing.
  EXPECT_EQ(workspaces, std::vector<std::optional<UUID>>{std::nullopt});
  EXPECT_EQ(scope.projectId.get(), p);

  const UUID w;
  const WindowProjectScope given(p, w);
  EXPECT_EQ(given.projectId.get(), p);
  EXPECT_EQ(given.workspaceId.get(), w);
}

}  // namespace
}  // namespace vorlix
