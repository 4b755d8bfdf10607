/*
 * Checks how a pane's context is read from open windows, using a window split into two panes and a
 * project directory made for the tests. The tests change titles, folder, focus or project on the
 * controller and its panes and then call current(), which reads the state at that moment. The
 * directory is installed for the whole process while the fixture lives and taken out when it ends.
 */
#include <gtest/gtest.h>

#include "bridge/SurfaceViewModel.h"
#include "terminal/history/TerminalHistoryContext.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

// Clears the installed pointer on destruction, so later tests do not reach a dead object. The
// current project is left empty, so a project found in a context cannot have come from there.
class TwoProjects final : public ProjectDirectory {
 public:
  TwoProjects() { ProjectDirectory::install(this); }
  ~TwoProjects() override { ProjectDirectory::install(nullptr); }

  std::optional<UUID> currentProjectId() const override { return std::nullopt; }
  std::optional<TerminalProject> currentProject() const override { return std::nullopt; }
  std::vector<TerminalProject> projects() const override { return list; }

  std::vector<TerminalProject> list{{.id = UUID(), .name = "Atlas", .folderPath = "/work/atlas"},
                                    {.id = UUID(), .name = "Borealis"}};
};

class TerminalHistoryContextCurrentTest : public ::testing::Test {
 protected:
  // Opens one window whose tree holds two panes side by side; surfaceAt(0) is the left one and
  // surfaceAt(1) the right.
  std::shared_ptr<TerminalController> openSplit() {
    const SurfaceTree split(
        SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5, SurfaceTree::Node::makeLeaf(windows.pane()),
                                     SurfaceTree::Node::makeLeaf(windows.pane())),
        nullptr);
    return windows.open(std::nullopt, split);
  }

  // Built before the windows and destroyed after them, so the directory is still installed while
  // they are taken down.
  TwoProjects projects;
  testing::TerminalWindows windows;
};

TEST_F(TerminalHistoryContextCurrentTest, APaneOutsideEveryWindowHasNoContext) {
  openSplit();
  // This pane is placed in no window's tree, so the search passes the two open panes and ends
  // empty.
  EXPECT_EQ(TerminalHistoryContext::current(windows.pane()->id), std::nullopt);
}

TEST_F(TerminalHistoryContextCurrentTest, APaneOfAWindowWithoutAProjectHasNoProject) {
  const std::shared_ptr<TerminalController> controller = openSplit();
  const std::shared_ptr<SurfaceViewModel> right = controller->surfaceTree.get().surfaceAt(1);
  // Set on the second pane, so a search that looked only at the first would be caught.
  right->pwd.set("/tmp/here");
  right->titleState.title.set("vim");

  const std::optional<TerminalHistoryContext> context = TerminalHistoryContext::current(right->id);
  ASSERT_TRUE(context);
  EXPECT_EQ(context->paneId, right->id);
  EXPECT_EQ(context->paneTitle, "vim");
  EXPECT_EQ(context->tabId, controller->tabScopeId());
  EXPECT_EQ(context->directory, "/tmp/here");
  EXPECT_EQ(context->projectId, std::nullopt);
  EXPECT_EQ(context->projectName, std::nullopt);
  EXPECT_EQ(context->projectFolder, std::nullopt);
  EXPECT_EQ(context->host, TerminalHistoryContext::hostName());
}

TEST_F(TerminalHistoryContextCurrentTest, TheProjectComesFromTheStoreAndAnUnknownOneKeepsOnlyItsId) {
  const std::shared_ptr<TerminalController> controller = openSplit();
  const UUID pane = controller->surfaceTree.get().surfaceAt(0)->id;
  // The scope holds only the id; the name and folder have to come from the installed list.
  controller->projectScope().projectId.set(projects.list[0].id);
  std::optional<TerminalHistoryContext> context = TerminalHistoryContext::current(pane);
  ASSERT_TRUE(context);
  EXPECT_EQ(context->projectId, projects.list[0].id);
  EXPECT_EQ(context->projectName, "Atlas");
  EXPECT_EQ(context->projectFolder, "/work/atlas");

  // An id the list does not hold, as when a project is gone while its window stays open.
  const UUID gone;
  controller->projectScope().projectId.set(gone);
  context = TerminalHistoryContext::current(pane);
  EXPECT_EQ(context->projectId, gone);
  EXPECT_EQ(context->projectName, std::nullopt);
  EXPECT_EQ(context->projectFolder, std::nullopt);
}

TEST_F(TerminalHistoryContextCurrentTest, TheTabTitleIsTheOverrideOrTheFocusedPanesOrTheWindows) {
  const std::shared_ptr<TerminalController> controller = openSplit();
  const std::shared_ptr<SurfaceViewModel> left = controller->surfaceTree.get().surfaceAt(0);
  const std::shared_ptr<SurfaceViewModel> right = controller->surfaceTree.get().surfaceAt(1);
  // Asks for both panes together, since whether they share a title depends on the focus. The
  // results are dereferenced unchecked, which needs both panes to be in the open window.
  const auto tabTitles = [&] {
    return std::pair(TerminalHistoryContext::current(left->id)->tabTitle,
                     TerminalHistoryContext::current(right->id)->tabTitle);
  };
  left->titleState.title.set("make");
  right->titleState.title.set("htop");
  // With the left pane focused the right one also reports "make": the title belongs to the tab,
  // not to the pane asked about.
  controller->focusedSurfaceDidChange(left);
  EXPECT_EQ(tabTitles(), std::pair(std::optional<std::string>("make"), std::optional<std::string>("make")));

  // Without a focused pane each one gives its own title, so the two answers part.
  controller->focusedSurfaceDidChange(nullptr);
  EXPECT_EQ(tabTitles(), std::pair(std::optional<std::string>("make"), std::optional<std::string>("htop")));

  controller->titleOverride = "Deploy";
  EXPECT_EQ(tabTitles(), std::pair(std::optional<std::string>("Deploy"), std::optional<std::string>("Deploy")));

  controller->titleOverride.reset();
  controller->focusedSurfaceDidChange(left);
  // The focused pane's empty title leads straight to the window's, although the right pane asked
  // about still has "htop".
  left->titleState.title.set("");
  windows.viewOf(*controller)->setTitle("The window");
  EXPECT_EQ(TerminalHistoryContext::current(right->id)->tabTitle, "The window");
}

}  // namespace
}  // namespace vorlix
