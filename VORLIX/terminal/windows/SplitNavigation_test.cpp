#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "base/NotificationCenter.h"
#include "bridge/ActionNames.h"
#include "bridge/FocusHandOver.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/TerminalController.h"

// The tree operations a window's split handling relies on, asked of a
// controller holding real panes.

namespace vorlix {
namespace {

using testing::TerminalWindows;
using Node = SurfaceTree::Node;
using Side = SplitSpatialDirection;

// Panes named by a letter, made on first mention.
class Panes {
 public:
  explicit Panes(const TerminalWindows& windows) : windows_(windows) {}

  Node::Ptr operator()(const std::string& name) { return Node::makeLeaf(pane(name)); }
  const std::shared_ptr<SurfaceViewModel>& pane(const std::string& name) {
    std::shared_ptr<SurfaceViewModel>& made = panes_[name];
    if (!made) made = windows_.pane();
    return made;
  }
  std::string nameOf(const std::shared_ptr<SurfaceViewModel>& pane) const {
    for (const auto& [name, made] : panes_) {
      if (made == pane) return name;
    }
    return pane ? "?" : "none";
  }

 private:
  const TerminalWindows& windows_;
  std::map<std::string, std::shared_ptr<SurfaceViewModel>> panes_;
};

// A pane widget in a window that counts the times it was focused.
class CountingFocusPort final : public FocusPort {
 public:
  bool hasWindow() const override { return true; }
  void makeFirstResponder() override { ++focused; }
  void resignFirstResponder() override {}

  int focused = 0;
};

Node::Ptr side(Node::Ptr left, Node::Ptr right, double ratio = 0.5) {
  return Node::makeSplit(SplitDirection::horizontal, ratio, std::move(left), std::move(right));
}
Node::Ptr stack(Node::Ptr top, Node::Ptr bottom) {
  return Node::makeSplit(SplitDirection::vertical, 0.5, std::move(top), std::move(bottom));
}

TEST(SplitNavigation, FocusMovesLandOnTheNearestPane) {
  TerminalWindows windows;
  Panes p(windows);
  struct Case {
    const char* reason;
    Node::Ptr root;
    const char* from;
    SplitFocusMove move;
    const char* lands;
  };
  const Case cases[] = {
      {"three side by side: the nearest corner, not the farthest", side(p("A"), side(p("B"), p("C"))), "A",
       SplitFocusMove::spatial(Side::right), "B"},
      {"beside a stack: the top one is nearer", side(p("A"), stack(p("B"), p("C"))), "A",
       SplitFocusMove::spatial(Side::right), "B"},
      {"two stacks: bottom-left to bottom-right", side(stack(p("A"), p("B")), stack(p("C"), p("D"))), "B",
       SplitFocusMove::spatial(Side::right), "D"},
      {"next from the last wraps", side(p("A"), side(p("B"), p("C"))), "C", SplitFocusMove::next(), "A"},
      {"previous from the first wraps", side(p("A"), side(p("B"), p("C"))), "A", SplitFocusMove::previous(), "C"},
      {"nothing on that side", side(p("A"), p("B")), "A", SplitFocusMove::spatial(Side::left), "none"},
  };
  for (const Case& c : cases) {
    const std::shared_ptr<TerminalController> controller = windows.open(std::nullopt, SurfaceTree(c.root, nullptr));
    const SurfaceTree& tree = controller->surfaceTree.get();
    const std::shared_ptr<SurfaceViewModel> lands = tree.focusTarget(c.move, *tree.root()->contains(*p.pane(c.from)));
    EXPECT_EQ(p.nameOf(lands), c.lands) << c.reason;
  }
}

TEST(SplitNavigation, ClosingTheFirstPaneHandsTheFocusOnAnyOtherBack) {
  TerminalWindows windows;
  Panes p(windows);
  struct Case {
    const char* reason;
    Node::Ptr root;
    const char* closing;
    const char* focus;
  };
  const Case cases[] = {
      {"the first of two: the second", side(p("A"), p("B")), "A", "B"},
      {"the second of two: the first", side(p("A"), p("B")), "B", "A"},
      {"the first of three: the one after it, not the last", side(p("A"), side(p("B"), p("C"))), "A", "B"},
      {"the last of three: the one before it", side(p("A"), side(p("B"), p("C"))), "C", "B"},
      {"a split holding the first pane: the one after the split", side(stack(p("A"), p("B")), p("C")), "V", "C"},
      {"the only pane: itself, as the tree answers", p("A"), "A", "A"},
  };
  for (const Case& c : cases) {
    const std::shared_ptr<TerminalController> controller = windows.open(std::nullopt, SurfaceTree(c.root, nullptr));
    const Node::Ptr& root = controller->surfaceTree.get().root();
    const Node::Ptr node = std::string(c.closing) == "V" ? root->asSplit()->left : root->contains(*p.pane(c.closing));
    EXPECT_EQ(p.nameOf(controller->nextFocusAfterClosing(*node)), c.focus) << c.reason;
  }
}

// The close goes through the core's close-surface event of a pane whose
// process has ended, so no question is asked.
TEST(SplitNavigation, AClosedFirstPaneOfThreeGivesTheFocusToTheNextOne) {
  TerminalWindows windows;
  Panes p(windows);
  const std::shared_ptr<TerminalController> controller =
      windows.open(std::nullopt, SurfaceTree(side(p("A"), side(p("B"), p("C"))), nullptr));
  controller->focusedSurfaceDidChange(p.pane("A"));
  const auto port = std::make_shared<CountingFocusPort>();
  p.pane("B")->focusPort = port;

  NotificationCenter::shared().post(Notifications::closeSurface, p.pane("A").get(),
                                    {{std::string(UserInfoKeys::processAlive), false}});
  windows.queue.runUntilIdle();

  EXPECT_EQ(controller->surfaceTree.get(), SurfaceTree(side(p("B"), p("C")), nullptr));
  EXPECT_EQ(port->focused, 1);
}

TEST(SplitNavigation, InsertingLeftOfTheRootPutsTheNewPaneFirstInAnEvenSplit) {
  TerminalWindows windows;
  Panes p(windows);
  const std::shared_ptr<TerminalController> controller = windows.open(std::nullopt, SurfaceTree(p.pane("A")));
  const std::shared_ptr<SurfaceViewModel> added = controller->newSplit(*p.pane("A"), SplitInsertDirection::left);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(controller->surfaceTree.get(),
            SurfaceTree(side(Node::makeLeaf(added), p("A")), nullptr));
}

TEST(SplitNavigation, RemovingKeepsTheRemainingRatioAndClearsAZoomOnTheRemovedPane) {
  TerminalWindows windows;
  Panes p(windows);
  const Node::Ptr inner = side(p("B"), p("C"), 0.3);
  const std::shared_ptr<TerminalController> controller =
      windows.open(std::nullopt, SurfaceTree(side(p("A"), inner), p("A")));
  const SurfaceTree& tree = controller->surfaceTree.get();
  const SurfaceTree removed = tree.remove(*tree.root()->contains(*p.pane("A")));
  EXPECT_EQ(removed, SurfaceTree(inner, nullptr));
}

TEST(SplitNavigation, ResizingMovesTheDividerByPointsOfTheSplitsExtentWithinLimits) {
  TerminalWindows windows;
  Panes p(windows);
  struct Case {
    double ratio;
    std::uint16_t amount;
    double after;
  };
  const Case cases[] = {{0.5, 10, 0.55}, {0.88, 100, 0.9}};
  for (const Case& c : cases) {
    const std::shared_ptr<TerminalController> controller =
        windows.open(std::nullopt, SurfaceTree(side(p("A"), p("B"), c.ratio), nullptr));
    const SurfaceTree& tree = controller->surfaceTree.get();
    const SurfaceTree::Result<SurfaceTree> resized =
        tree.resize(*tree.root()->contains(*p.pane("A")), c.amount, Side::right, {200, 100});
    ASSERT_TRUE(resized);
    EXPECT_DOUBLE_EQ(resized->root()->asSplit()->ratio, c.after) << c.ratio << " by " << c.amount;
  }
}

}  // namespace
}  // namespace vorlix
