/*
 * Runs the pane host and its panes against real controllers and surface views in two test windows.
 * One window is split into two panes with the focus on the right, the other holds a single pane,
 * so a lookup can land on the focused pane, its neighbour or another window. Later tests close a
 * window, make a pane read-only or drop its core surface, and check that panes obtained through
 * the same interface stop answering.
 */
#include "agent/tools/terminal/WindowPaneHost.h"

#include <variant>

#include <gtest/gtest.h>

#include "agent/tools/AgentToolRunner.h"
#include "agent/tools/terminal/SurfaceTerminalPane.h"
#include "bridge/InputKeys.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/testing/PaneInputRecorder.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix {
namespace {

using Sent = testing::PaneInputRecorder::Sent;

// Panes are wrapped anew on each lookup, so tests compare ids and not pointers.
std::optional<UUID> idOf(const std::shared_ptr<TerminalPane>& pane) {
  return pane ? std::optional(pane->id()) : std::nullopt;
}

// Expects no null panes, since it dereferences them.
std::vector<UUID> idsOf(const std::vector<std::shared_ptr<TerminalPane>>& panes) {
  std::vector<UUID> ids;
  for (const auto& pane : panes) ids.push_back(pane->id());
  return ids;
}

// The key event a pane should send for Enter, for comparison with what the recorder took.
Sent enter(Input::Action action) { return Input::KeyEvent{.action = action, .keycode = *keyCode(Input::Key::enter)}; }

class WindowPaneHostTest : public ::testing::Test {
 protected:
  // The focus is moved to the right pane after the split window exists, and the queue is then run
  // dry so that pending work is done before a test starts.
  WindowPaneHostTest() {
    left = windows.pane();
    right = windows.pane();
    elsewhere = windows.pane();
    split = windows.open(std::nullopt, SurfaceTree(SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5,
                                                                                SurfaceTree::Node::makeLeaf(left),
                                                                                SurfaceTree::Node::makeLeaf(right)),
                                                   nullptr));
    other = windows.open(std::nullopt, SurfaceTree(SurfaceTree::Node::makeLeaf(elsewhere), nullptr));
    split->focusedSurfaceDidChange(right);
    windows.queue.runUntilIdle();
  }

  WindowPaneHost hostOfSplit(std::optional<UUID> pinned = std::nullopt) {
    return WindowPaneHost(split->window()->id(), pinned);
  }

  // Declared first, so it is destroyed last, after the surfaces and controllers below have been
  // released.
  testing::TerminalWindows windows;
  std::shared_ptr<SurfaceViewModel> left, right, elsewhere;
  std::shared_ptr<TerminalController> split, other;
};

TEST_F(WindowPaneHostTest, TheHostFindsTheFocusedPinnedAndNamedPanes) {
  WindowPaneHost host = hostOfSplit();
  EXPECT_EQ(idOf(host.focusedPane()), right->id);
  EXPECT_EQ(idsOf(host.allPanes()), (std::vector{left->id, right->id}));
  struct Case {
    std::optional<std::string> id;
    std::optional<UUID> found;
  };
  // No id and an empty id mean the focused pane. The id in the other window is a real pane but
  // lies outside the searched tree, so it gives none, like an id that doesn't exist.
  const std::vector<Case> cases{
      {std::nullopt, right->id},     {"", right->id},           {left->id.string(), left->id},
      {"not-a-uuid", std::nullopt},  {elsewhere->id.string(), std::nullopt}, {UUID().string(), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(idOf(host.pane(c.id)), c.found) << c.id.value_or("(none)");

  // Pinning moves the id search to the pin's window: its own id is found and `left` no longer is.
  // The full list ignores the pin and still shows the split window.
  WindowPaneHost pinnedElsewhere = hostOfSplit(elsewhere->id);
  EXPECT_EQ(idOf(pinnedElsewhere.focusedPane()), elsewhere->id);
  EXPECT_EQ(idOf(pinnedElsewhere.pane(elsewhere->id.string())), elsewhere->id) << "the pinned pane's window is searched";
  EXPECT_EQ(idOf(pinnedElsewhere.pane(left->id.string())), std::nullopt);
  EXPECT_EQ(idsOf(pinnedElsewhere.allPanes()), (std::vector{left->id, right->id}));

  WindowPaneHost pinnedClosed = hostOfSplit(UUID());
  EXPECT_EQ(idOf(pinnedClosed.focusedPane()), right->id) << "a pin that is gone falls back to the tab's focus";
}

TEST_F(WindowPaneHostTest, ACallsTargetIsTheTabsPaneElseItsPaneIdInTheContextsHost) {
  AgentToolContext context;
  // The context's host covers the split window and has no pin.
  context.injectedPaneHost = std::make_shared<WindowPaneHost>(split->window()->id(), std::nullopt);
  struct Case {
    nlohmann::json input;
    std::optional<UUID> target;
  };
  // Blanks around an id are ignored, and a blank or non-string value counts as no id. The pane in
  // the other window is found although the context's host wouldn't find it, so that answer comes
  // from the targeting step. An unknown id gives none, not the focused pane.
  const std::vector<Case> cases{
      {nlohmann::json::object(), right->id},
      {{{"pane_id", "  " + left->id.string() + "\n"}}, left->id},
      {{{"pane_id", "   "}}, right->id},
      {{{"pane_id", 7}}, right->id},
      {{{"pane_id", elsewhere->id.string()}}, elsewhere->id},
      {{{"pane_id", UUID().string()}}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(idOf(AgentToolRunner::resolveTargetPane(c.input, context)), c.target) << c.input;
}

TEST_F(WindowPaneHostTest, AClosedWindowHasNoPanesUnlessThePinLivesElsewhere) {
  // The id is taken before the close, while the controller still has its window.
  const WindowId closed = split->window()->id();
  windows.viewOf(*split)->close();
  // Runs the pending work so that the close has taken effect before the host looks for the window.
  windows.queue.runUntilIdle();
  WindowPaneHost host(closed, std::nullopt);
  EXPECT_EQ(host.focusedPane(), nullptr);
  EXPECT_TRUE(host.allPanes().empty());
  EXPECT_EQ(host.pane(left->id.string()), nullptr);
  // The pin is looked up without the window, so it outlives the close; the list needs the window
  // and is empty.
  WindowPaneHost pinned(closed, elsewhere->id);
  EXPECT_EQ(idOf(pinned.focusedPane()), elsewhere->id);
  EXPECT_TRUE(pinned.allPanes().empty());
}

TEST_F(WindowPaneHostTest, APaneTakesTextAndEnterOnlyWhileItAcceptsInput) {
  const std::shared_ptr<TerminalPane> pane = SurfaceTerminalPane::of(left);
  testing::PaneInputRecorder recorder(*left);
  ASSERT_TRUE(pane->acceptsInput());
  // Empty text with Enter must record two key events and no text.
  pane->send("", true);
  EXPECT_EQ(recorder.take(), (std::vector{enter(Input::Action::press), enter(Input::Action::release)}));
  pane->typeText("ls");
  // Typing empty text must leave no trace, so the recorder holds just "ls" and "pwd".
  pane->typeText("");
  pane->send("pwd", false);
  EXPECT_EQ(recorder.take(), (std::vector<Sent>{std::string("ls"), std::string("pwd")}));

  // Set on the view after the pane was made: the pane reads the flag at call time and must refuse
  // both text and a bare Enter.
  left->readonly.set(true);
  EXPECT_TRUE(pane->isReadOnly());
  EXPECT_FALSE(pane->acceptsInput());
  pane->typeText("ls");
  pane->send("ls", true);
  pane->send("", true);
  EXPECT_TRUE(recorder.take().empty());
}

TEST_F(WindowPaneHostTest, APaneReadsItsScreenAsVTWhileItsSurfaceLives) {
  // Made directly, not through `of`, whose `TerminalPane` result doesn't offer `readScreenVT`.
  const std::shared_ptr<SurfaceTerminalPane> pane = std::make_shared<SurfaceTerminalPane>(left);
  const std::optional<TerminalScreenVT> screen = pane->readScreenVT(false);
  ASSERT_TRUE(screen.has_value());
  EXPECT_GT(screen->cols, 0);
  EXPECT_GT(screen->rows, 0);
  // Without scrollback the text covers exactly the visible grid.
  EXPECT_EQ(screen->lines, screen->rows);
  EXPECT_TRUE(screen->vt.ends_with("\x1b[0m")) << screen->vt;
  EXPECT_EQ(pane->title(), left->titleState.title.get());

  // The view stays alive and loses just its core surface, which must be enough to stop both
  // reading and input.
  left->surfaceModel.reset();
  EXPECT_EQ(pane->readScreenVT(false), std::nullopt);
  EXPECT_FALSE(pane->acceptsInput());
}

}  // namespace
}  // namespace vorlix
