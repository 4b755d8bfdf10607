/*
 * Checks how a window leads to a controller, a pane and a starting folder, and how a pane is
 * brought to the user. Windows are opened over a fake desktop whose key, main, active and visible
 * states are set by hand, so each fallback can be reached in turn. Project lookups go through a
 * small installed directory. The reveal tests record posted notifications to check both their
 * sender and their order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using Controller = std::shared_ptr<TerminalController>;
using testing::FakeTerminalWindowView;
using testing::TerminalWindows;

std::shared_ptr<SurfaceViewModel> paneOf(const BaseTerminalController& controller) {
  return controller.surfaceTree.get().surfaceAt(0);
}

TEST(BaseTerminalControllerLookup, ABackgroundTabAnswersForTheSelectedTab) {
  TerminalWindows windows;
  const Controller front = windows.open();
  const Controller back = windows.open();
  FakeTerminalWindowView& frontView = *windows.viewOf(*front);
  FakeTerminalWindowView& backView = *windows.viewOf(*back);
  // Both views now share a tab group; orderFront then decides which tab is selected, and asking
  // through the other view must give that one.
  ASSERT_TRUE(frontView.addTabbedWindow(backView, TabOrdering::above));
  frontView.orderFront();

  EXPECT_EQ(BaseTerminalController::selectedTabController(backView), front.get());
  EXPECT_EQ(BaseTerminalController::focusedOrFirstSurface(backView), paneOf(*front));
  backView.orderFront();
  EXPECT_EQ(BaseTerminalController::selectedTabController(frontView), back.get());
  // This window has no terminal controller behind it, so the lookup gives null.
  testing::FakePlatformWindow other;
  EXPECT_EQ(BaseTerminalController::selectedTabController(other), nullptr);
}

TEST(BaseTerminalControllerLookup, TheFocusedPaneElseTheFirstElseNone) {
  TerminalWindows windows;
  const SurfaceTree split(
      SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5, SurfaceTree::Node::makeLeaf(windows.pane()),
                                   SurfaceTree::Node::makeLeaf(windows.pane())),
      nullptr);
  const Controller controller = windows.open(std::nullopt, split);
  const FakeTerminalWindowView& view = *windows.viewOf(*controller);
  // No pane has been given focus yet, so the first in the tree answers.
  EXPECT_EQ(BaseTerminalController::focusedOrFirstSurface(view), split.surfaceAt(0));
  controller->focusedSurfaceDidChange(split.surfaceAt(1));
  EXPECT_EQ(BaseTerminalController::focusedOrFirstSurface(view), split.surfaceAt(1));

  // An empty tree has neither a focused nor a first pane, and so no folder either.
  const Controller empty = windows.open(std::nullopt, SurfaceTree());
  EXPECT_EQ(BaseTerminalController::focusedOrFirstSurface(*windows.viewOf(*empty)), nullptr);
  EXPECT_EQ(BaseTerminalController::focusedSurfaceWithProject(*windows.viewOf(*empty)), std::nullopt);
}

// Installs itself for its own lifetime and uninstalls on destruction. It cannot be copied, since
// the installed pointer refers to this one object and a copy's destructor would clear it.
class OneProjectDirectory final : public ProjectDirectory {
 public:
  OneProjectDirectory() { install(this); }
  ~OneProjectDirectory() override { install(nullptr); }
  OneProjectDirectory(const OneProjectDirectory&) = delete;
  OneProjectDirectory& operator=(const OneProjectDirectory&) = delete;

  std::optional<UUID> currentProjectId() const override { return std::nullopt; }
  std::optional<TerminalProject> currentProject() const override { return std::nullopt; }
  // Answers for its own id alone, so a folder is found only if the controller's scope carries that
  // id.
  std::optional<TerminalProject> project(const UUID& id) const override {
    return id == projectId ? std::optional(TerminalProject{.id = projectId, .folderPath = folder})
                           : std::nullopt;
  }

  UUID projectId;
  std::optional<std::string> folder;
};

TEST(BaseTerminalControllerLookup, TheStartingFolderIsTheProjectsElseThePanesOwn) {
  struct Case {
    const char* name;
    bool inProject;
    std::optional<std::string> projectFolder;
    std::optional<std::string> pwd;
    std::optional<std::string> folder;
  };
  // Each row gives the scope, the project's folder, the pane's working directory and the expected
  // result. An empty string counts as missing at both levels: an empty project folder falls
  // through to "/work", and an empty working directory gives nothing. In the last row the
  // directory does have "/proj", but the window is in no project, so "/work" wins.
  const Case cases[] = {
      {"the project's folder", true, "/proj", "/work", "/proj"},
      {"an empty project folder", true, "", "/work", "/work"},
      {"a project without a folder", true, std::nullopt, "/work", "/work"},
      {"an empty folder and no working directory", true, "", std::nullopt, std::nullopt},
      {"an empty working directory", false, std::nullopt, "", std::nullopt},
      {"no project", false, "/proj", "/work", "/work"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    TerminalWindows windows;
    OneProjectDirectory directory;
    directory.folder = row.projectFolder;
    const Controller controller = windows.open();
    // The project's folder is set in every row that has one, while the scope decides whether it is
    // looked at.
    controller->setProjectScope(row.inProject ? std::optional(directory.projectId) : std::nullopt, std::nullopt);
    paneOf(*controller)->pwd.set(row.pwd);
    EXPECT_EQ(BaseTerminalController::focusedSurfaceWithProject(*windows.viewOf(*controller)), row.folder);
  }
}

TEST(BaseTerminalControllerLookup, TheFrontmostPaneTriesKeyMainVisibleThenHiddenWindows) {
  TerminalWindows windows;
  // With no window open the result is a default one, whose pane is null.
  EXPECT_EQ(BaseTerminalController::frontmostSurfaceWithProject().pane, nullptr);
  const Controller hidden = windows.open();
  const Controller empty = windows.open(std::nullopt, SurfaceTree());
  const Controller shown = windows.open();
  const Controller main = windows.open();
  const Controller key = windows.open();
  paneOf(*hidden)->pwd.set("/hidden");
  // Visible but without a pane, so the search has to go past it to reach the next visible window.
  windows.viewOf(*empty)->visible = true;
  windows.viewOf(*shown)->visible = true;

  const BaseTerminalController::FrontmostSurface visible = BaseTerminalController::frontmostSurfaceWithProject();
  // The hidden window was opened earlier, yet the visible pass comes before the pass over the
  // rest.
  EXPECT_EQ(visible.pane, paneOf(*shown));
  windows.viewOf(*shown)->visible = false;
  const BaseTerminalController::FrontmostSurface fallback = BaseTerminalController::frontmostSurfaceWithProject();
  // Nothing is visible now, so the windows are tried in their listed order and the first one
  // opened answers.
  EXPECT_EQ(fallback.pane, paneOf(*hidden));
  EXPECT_EQ(fallback.folder, "/hidden");
  // The main window, and then the key window, win by their role alone; neither was made visible.
  windows.desktop.main = windows.viewOf(*main);
  EXPECT_EQ(BaseTerminalController::frontmostSurfaceWithProject().pane, paneOf(*main));
  windows.desktop.key = windows.viewOf(*key);
  EXPECT_EQ(BaseTerminalController::frontmostSurfaceWithProject().pane, paneOf(*key));
}

TEST(BaseTerminalControllerLookup, RevealingKeepsAZoomThatShowsThePaneAndClearsOneThatHidesIt) {
  TerminalWindows windows;
  // The leaves are kept so that the zoom and the tree can be compared by node identity after each
  // reveal.
  const SurfaceTree::NodePtr zoomedLeaf = SurfaceTree::Node::makeLeaf(windows.pane());
  const SurfaceTree::NodePtr otherLeaf = SurfaceTree::Node::makeLeaf(windows.pane());
  const Controller controller = windows.open(
      std::nullopt,
      SurfaceTree(SurfaceTree::Node::makeSplit(SplitDirection::vertical, 0.5, zoomedLeaf, otherLeaf), zoomedLeaf));
  FakeTerminalWindowView& view = *windows.viewOf(*controller);
  view.miniaturized = true;
  windows.desktop.active = false;
  // Holds each sender's address, in order, to tell which pane was presented.
  std::vector<const void*> presented;
  NotificationBag bag;
  bag.observe(Notifications::presentTerminal, nullptr,
              [&](const Notification& note) { presented.push_back(note.sender); });

  const SurfaceViewModel& zoomedPane = **zoomedLeaf->asLeaf();
  const SurfaceViewModel& otherPane = **otherLeaf->asLeaf();
  EXPECT_TRUE(BaseTerminalController::revealSurface(zoomedPane));
  EXPECT_EQ(controller->surfaceTree.get().zoomed(), zoomedLeaf);
  // The first reveal finds the application inactive and the window miniaturized, and undoes each
  // once.
  EXPECT_EQ(windows.desktop.activations, 1);
  EXPECT_EQ(view.deminiaturizes, 1);

  EXPECT_TRUE(BaseTerminalController::revealSurface(otherPane));
  EXPECT_EQ(controller->surfaceTree.get().zoomed(), nullptr);
  // Only the zoom is dropped; the split and its leaves are the same nodes as before.
  EXPECT_EQ(controller->surfaceTree.get().root()->asSplit()->right, otherLeaf);
  // The application is active by the second reveal, so it is not activated again.
  EXPECT_EQ(windows.desktop.activations, 1);
  EXPECT_EQ(presented, (std::vector<const void*>{&zoomedPane, &otherPane}));

  // This pane belongs to no controller, so the reveal reports false and posts nothing; the count
  // stays at two.
  EXPECT_FALSE(BaseTerminalController::revealSurface(*windows.pane()));
  EXPECT_EQ(presented.size(), 2U);
}

// A window that shows itself its own way, as the quick terminal's does.
class SelfShowingController final : public BaseTerminalController {
 public:
  // The event list is kept by reference and must outlive the controller, which is why the test
  // declares it first.
  SelfShowingController(std::shared_ptr<App> app, std::vector<std::string>& events)
      : BaseTerminalController(std::move(app), std::nullopt, std::nullopt), events_(events) {}
  void load(TerminalWindowView& view) { setWindow(view); }
  // Records the call in place of showing a window, so its position relative to the notification
  // can be checked.
  void revealWindow() override { events_.emplace_back("shown"); }

 private:
  std::vector<std::string>& events_;
};

TEST(BaseTerminalControllerLookup, AWindowThatShowsItselfIsShownBeforeThePaneIsPresented) {
  TerminalWindows windows;
  std::vector<std::string> events;
  const auto controller = std::make_shared<SelfShowingController>(windows.app, events);
  FakeTerminalWindowView view;
  // The controller is built directly and not through windows.open, so its view is added to the
  // desktop and attached by hand.
  windows.desktop.add(view);
  controller->load(view);
  NotificationBag bag;
  bag.observe(Notifications::presentTerminal, nullptr, [&](const Notification&) { events.emplace_back("presented"); });

  EXPECT_TRUE(BaseTerminalController::revealSurface(*paneOf(*controller)));
  // The notification is posted after revealWindow returns, so "shown" must come first.
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "presented"}));
  // The view is destroyed before the desktop that lists it, so it is taken off that list while it
  // still exists.
  windows.desktop.remove(view);
  view.delegate = nullptr;
}

}  // namespace
}  // namespace vorlix
