/*
 * Drives TerminalViewState with real panes and compares the exact list of calls a recording
 * delegate received, then checks the folder URL, the one-time initial focus and the window's least
 * size on their own. In the fixture tests, focus() sends pane, folder and cell size in that order,
 * so the expected strings depend on it. The panes are shared pointers held by the fixture, by the
 * recorder and by trees, which matters wherever a test needs a pane to die.
 */
#include "terminal/windows/TerminalViewState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/UriList.h"
#include "terminal/testing/RecordedTerminalViewDelegate.h"
#include "terminal/windows/TerminalViewContainerSize.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two panes of a headless core and the state of a root view reporting to a
// recording controller. A focus move reports the three focused values in
// the order the root view sends them.
class TerminalViewStateTest : public ::testing::Test {
 protected:
  // Lets go of the panes first, the recorder's copies included, then runs whatever work is waiting
  // on the queue while the app and its folder still exist.
  void TearDown() override {
    first.reset();
    second.reset();
    delegate.surfaces.clear();
    queue.runUntilIdle();
  }

  // The default cell is the same for both panes, so a second focus() without a size reports no
  // cell change.
  void focus(const std::shared_ptr<SurfaceViewModel>& pane, std::optional<std::string> pwd,
             std::optional<Size> cell = Size{8, 16}) {
    state.focusedSurfaceChanged(pane);
    state.surfacePwdChanged(pwd);
    state.cellSizeChanged(cell);
  }
  void focusLeavesEveryPane() { focus(nullptr, std::nullopt, std::nullopt); }

  // Declaration order matters: the app is made from the folder and the panes from the app, and
  // destruction runs the other way round, so the queue goes last.
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> first = SurfaceViewModel::create(*app);
  std::shared_ptr<SurfaceViewModel> second = SurfaceViewModel::create(*app);
  testing::RecordedTerminalViewDelegate delegate;
  TerminalViewState state{&delegate};
};

TEST_F(TerminalViewStateTest, FocusLeavingEveryPaneKeepsTheLastPaneAndFolderAndReportsOnlyThePwdGoing) {
  focus(first, "/tmp/a");
  focusLeavesEveryPane();
  // The trailing "pwd none" is the only call from focus leaving: the null pane is dropped and the
  // missing cell size is stored silently.
  EXPECT_THAT(delegate.calls, ElementsAre("focused", "pwd file:///tmp/a", "cell 8x16", "pwd none"));
  EXPECT_EQ(state.lastFocusedSurface(), first);
  EXPECT_EQ(state.lastPwd(), "/tmp/a");
}

TEST_F(TerminalViewStateTest, FocusLeavingAPaneWithoutAFolderReportsNoPwd) {
  focus(first, std::nullopt);
  delegate.calls.clear();
  focusLeavesEveryPane();
  // The URL was already none, as it is at the start, so going to none again is no change.
  EXPECT_THAT(delegate.calls, IsEmpty());
  EXPECT_EQ(state.lastFocusedSurface(), first);
  EXPECT_EQ(state.lastPwd(), std::nullopt);
}

TEST_F(TerminalViewStateTest, MovingToAPaneWithAnEmptyFolderReportsNoneAndKeepsTheStripPath) {
  focus(first, "/tmp/a");
  delegate.calls.clear();
  focus(second, "");
  // The cell size did not change between the panes: nothing to report.
  EXPECT_THAT(delegate.calls, ElementsAre("focused", "pwd none"));
  EXPECT_THAT(delegate.surfaces, ElementsAre(first, second));
  EXPECT_EQ(state.lastFocusedSurface(), second);
  // Empty text gives no URL but does not overwrite the remembered path, so the first pane's folder
  // stays.
  EXPECT_EQ(state.lastPwd(), "/tmp/a");
}

TEST_F(TerminalViewStateTest, OnlyChangedFocusedValuesAreReportedAndAGoneCellSizeIsNot) {
  focus(first, "/tmp/a", Size{8, 16});
  focus(second, "/tmp/a", Size{8, 16});
  focusLeavesEveryPane();
  focus(first, "/tmp/b", Size{8, 16});
  // The second focus shares folder and cell with the first, so it adds just "focused". Focus
  // leaving then clears both stored values, which is why the last focus reports 8x16 again
  // although no other size came between.
  EXPECT_THAT(delegate.calls, ElementsAre("focused", "pwd file:///tmp/a", "cell 8x16", "focused", "pwd none",
                                          "focused", "pwd file:///tmp/b", "cell 8x16"));
}

TEST_F(TerminalViewStateTest, TheStripTargetsTheLiveLastPaneElseTheTreesFirst) {
  {
    // The inner block ends the tree's life before the pane is released below; a tree still in
    // scope would hold the second pane and the weak pointer would not expire.
    const SurfaceTree tree = *SurfaceTree(first).insert(second, *first, SplitInsertDirection::right);
    // No pane had the focus yet.
    EXPECT_EQ(state.attachTarget(tree), first);
    // Without a focused pane and without any pane in the tree, there is nothing to act on.
    EXPECT_EQ(state.attachTarget(SurfaceTree()), nullptr);
    focus(second, std::nullopt);
    EXPECT_EQ(state.attachTarget(tree), second);
  }
  // The pane closes: the state held it weakly.
  delegate.surfaces.clear();
  // With the tree and the recorded list gone, this is the last strong reference, so
  // lastFocusedSurface() turns null and the target falls back to the first pane.
  second.reset();
  EXPECT_EQ(state.lastFocusedSurface(), nullptr);
  EXPECT_EQ(state.attachTarget(SurfaceTree(first)), first);
}

TEST_F(TerminalViewStateTest, WithoutAControllerTheStateStillFollowsTheFocus) {
  // A null delegate skips the calls alone; the remembered pane and folder are written before the
  // delegate is looked at.
  TerminalViewState alone(nullptr);
  alone.focusedSurfaceChanged(first);
  alone.surfacePwdChanged("/tmp/a");
  alone.cellSizeChanged(Size{8, 16});
  EXPECT_EQ(alone.lastFocusedSurface(), first);
  EXPECT_EQ(alone.lastPwd(), "/tmp/a");
}

TEST(TerminalViewPwdURL, IsAFileURLThatReadsBackAsTheSamePath) {
  // A space, a non-ASCII letter, a percent sign, # and ? all have to be escaped in a URL, or the
  // path would read back cut short or altered. The root folder is the shortest case, where the URL
  // is the bare prefix.
  for (const std::string path : {"/tmp/a", "/tmp/a b", "/home/é/x", "/tmp/50%/#1?q", "/"}) {
    const std::optional<std::string> url = TerminalViewState::pwdURL(path);
    ASSERT_TRUE(url) << path;
    EXPECT_TRUE(url->starts_with("file:///")) << *url;
    EXPECT_EQ(fileURLPath(*url), path) << *url;
  }
  EXPECT_EQ(TerminalViewState::pwdURL(""), std::nullopt);
  EXPECT_EQ(TerminalViewState::pwdURL(std::nullopt), std::nullopt);
}

TEST(TerminalViewInitialFocus, IsTakenOnceForEachViewModelEvenAtAReusedAddress) {
  // The optional provides one piece of storage, so the model emplaced after reset() sits at the
  // address of the one before it.
  std::optional<TerminalViewModel> model;
  model.emplace();
  EXPECT_TRUE(TerminalViewState::takesInitialFocus(*model));
  EXPECT_FALSE(TerminalViewState::takesInitialFocus(*model));
  TerminalViewModel other;
  EXPECT_TRUE(TerminalViewState::takesInitialFocus(other));
  // A new window's model in the storage of a closed one's.
  model.reset();
  model.emplace();
  // A record kept by address would answer false here; the new model's identity is a fresh number,
  // so it gets its focus.
  EXPECT_TRUE(TerminalViewState::takesInitialFocus(*model));
}

TEST(ContainerIntrinsicSize, TakesASizeWholeFromOneSide) {
  struct Case {
    std::optional<Size> terminal, initial, expected;
  };
  // The first row shows the rule: 800x300 against 600x400 must give 600x400, not 800x400 mixed
  // from the larger of each side. Equal sizes do not count as short, and a missing side yields the
  // other one.
  for (const auto& [terminal, initial, expected] : std::vector<Case>{
           {Size{800, 300}, Size{600, 400}, Size{600, 400}},  // short in height: the initial size whole
           {Size{500, 900}, Size{600, 400}, Size{600, 400}},  // short in width
           {Size{800, 500}, Size{600, 400}, Size{800, 500}},
           {Size{600, 400}, Size{600, 400}, Size{600, 400}},
           {Size{800, 300}, std::nullopt, Size{800, 300}},
           {std::nullopt, Size{600, 400}, Size{600, 400}},
           {std::nullopt, std::nullopt, std::nullopt},
       }) {
    EXPECT_EQ(containerIntrinsicSize(terminal, initial), expected);
  }
}

}  // namespace
}  // namespace vorlix
