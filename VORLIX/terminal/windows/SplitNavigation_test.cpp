/*
 * Checks how a terminal window edits its split tree and where the focus goes afterwards. Trees are
 * written with lettered panes through `side` and `stack`, opened in a controller, changed by a
 * direct call or a posted notification, and compared as trees or in a short text notation. Focus
 * work is queued, so a test runs the window queue before it reads who has the focus. The
 * SplitEditing fixture adds an undo manager and a scripted user for closes, drops and torn-off
 * panes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/ExpiringUndoManager.h"
#include "base/NotificationCenter.h"
#include "base/testing/LogCapture.h"
#include "base/UserInfo.h"
#include "bridge/ActionNames.h"
#include "bridge/FocusHandOver.h"
#include "bridge/GrabHandleModel.h"
#include "bridge/SplitDirections.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/ScriptedInteraction.h"
#include "terminal/splits/TerminalSplitOperation.h"
#include "terminal/testing/CountingFocusPort.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/TerminalController.h"

// The tree operations a window's split handling relies on, asked of a
// controller holding real panes.

namespace vorlix {
namespace {

using testing::CountingFocusPort;
using testing::TerminalWindows;
using Node = SurfaceTree::Node;
using Side = SplitSpatialDirection;

// Panes named by a letter, made on first mention.
class Panes {
 public:
  explicit Panes(const TerminalWindows& windows) : windows_(windows) {}

  // Gives a new leaf node at each call, but around the same pane for the same letter. An expected
  // tree can therefore be built afresh and still equal the controller's, since tree equality does
  // not hang on node identity.
  Node::Ptr operator()(const std::string& name) { return Node::makeLeaf(pane(name)); }
  const std::shared_ptr<SurfaceViewModel>& pane(const std::string& name) {
    // A first mention inserts an empty pointer that the next line fills. The returned reference
    // stays good while further letters are added, because a std::map does not move its entries.
    std::shared_ptr<SurfaceViewModel>& made = panes_[name];
    if (!made) made = windows_.pane();
    return made;
  }
  std::string nameOf(const std::shared_ptr<SurfaceViewModel>& pane) const {
    for (const auto& [name, made] : panes_) {
      if (made == pane) return name;
    }
    // "?" is a live pane this object did not make, such as one created by a split; "none" is a
    // null pane, such as a focus move that found no target.
    return pane ? "?" : "none";
  }

 private:
  const TerminalWindows& windows_;
  std::map<std::string, std::shared_ptr<SurfaceViewModel>> panes_;
};

// A pane widget that tells the controller holding its pane that it took
// the focus, as the root view does.
class ReportingFocusPort final : public FocusPort {
 public:
  // Held weakly because the pane owns its focus port: a strong pointer back would form a cycle and
  // keep both alive.
  explicit ReportingFocusPort(std::weak_ptr<SurfaceViewModel> pane) : pane_(std::move(pane)) {}
  bool hasWindow() const override { return true; }
  void makeFirstResponder() override {
    const std::shared_ptr<SurfaceViewModel> pane = pane_.lock();
    if (pane == nullptr) return;
    // The controller is looked up at each request, not stored, since a drop can move the pane to
    // another window after the port was attached.
    if (const std::shared_ptr<BaseTerminalController> controller = BaseTerminalController::controllerForView(*pane)) {
      controller->focusedSurfaceDidChange(pane);
    }
  }
  void resignFirstResponder() override {}

 private:
  std::weak_ptr<SurfaceViewModel> pane_;
};

// `ratio` is the left node's share of the width, so moving the divider right raises it.
Node::Ptr side(Node::Ptr left, Node::Ptr right, double ratio = 0.5) {
  return Node::makeSplit(SplitDirection::horizontal, ratio, std::move(left), std::move(right));
}
Node::Ptr stack(Node::Ptr top, Node::Ptr bottom) {
  return Node::makeSplit(SplitDirection::vertical, 0.5, std::move(top), std::move(bottom));
}

// Spatial moves take the nearest pane on the asked side, while next and previous go round in leaf
// order. In the two-stack case, with the window as a unit square, matching corners of B and D lie
// 0.5 apart and those of B and C about 0.71, so D is expected.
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
    // A focus move starts from a node of this tree, so the pane is first turned into the node that
    // holds it.
    const std::shared_ptr<SurfaceViewModel> lands = tree.focusTarget(c.move, *tree.root()->contains(*p.pane(c.from)));
    EXPECT_EQ(p.nameOf(lands), c.lands) << c.reason;
  }
}

// A closed node that holds the first leaf passes the focus forward, any other passes it back: of
// A, B, C, closing A gives B and closing C also gives B. A lone pane has no neighbour and is
// answered with itself.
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
    // "V" is no pane but the left child of the root, used to close a whole stack. Only the row
    // with that letter may use it, since asSplit() is dereferenced and the root must be a split.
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
  // A must have the focus before it closes, otherwise there would be nothing to hand on.
  controller->focusedSurfaceDidChange(p.pane("A"));
  // Only B gets a counting port, so the count below shows that B itself was asked to take the
  // focus.
  const auto port = std::make_shared<CountingFocusPort>();
  p.pane("B")->focusPort = port;

  NotificationCenter::shared().post(Notifications::closeSurface, p.pane("A").get(),
                                    {{std::string(UserInfoKeys::processAlive), false}});
  // The focus hand-over waits on the queue; without running it the count would be read too early.
  windows.queue.runUntilIdle();

  // With A gone its parent split has one child left, so the inner split of B and C becomes the
  // root.
  EXPECT_EQ(controller->surfaceTree.get(), SurfaceTree(side(p("B"), p("C")), nullptr));
  EXPECT_EQ(port->focused, 1);
}

TEST(SplitNavigation, InsertingLeftOfTheRootPutsTheNewPaneFirstInAnEvenSplit) {
  TerminalWindows windows;
  Panes p(windows);
  const std::shared_ptr<TerminalController> controller = windows.open(std::nullopt, SurfaceTree(p.pane("A")));
  const std::shared_ptr<SurfaceViewModel> added = controller->newSplit(*p.pane("A"), SplitInsertDirection::left);
  // Stops here on a failed split, because the expected tree below needs a real pane for its new
  // leaf.
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(controller->surfaceTree.get(),
            SurfaceTree(side(Node::makeLeaf(added), p("A")), nullptr));
}

// Taking A out collapses the outer split onto its other child, which keeps its own 0.3. The zoom
// was on A, so the result has none.
TEST(SplitNavigation, RemovingKeepsTheRemainingRatioAndClearsAZoomOnTheRemovedPane) {
  TerminalWindows windows;
  Panes p(windows);
  const Node::Ptr inner = side(p("B"), p("C"), 0.3);
  const std::shared_ptr<TerminalController> controller =
      windows.open(std::nullopt, SurfaceTree(side(p("A"), inner), p("A")));
  const SurfaceTree& tree = controller->surfaceTree.get();
  // remove() hands back a new tree and leaves the controller's as it was, so only the returned
  // value is checked.
  const SurfaceTree removed = tree.remove(*tree.root()->contains(*p.pane("A")));
  EXPECT_EQ(removed, SurfaceTree(inner, nullptr));
}

// The points are divided by the split's width of 200: 10 points give 0.5 + 0.05 = 0.55, while 100
// points from 0.88 would give 1.38 and are held at 0.9.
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
    // The resize can fail, and the result may be dereferenced only once it is known to hold a
    // tree.
    ASSERT_TRUE(resized);
    EXPECT_DOUBLE_EQ(resized->root()->asSplit()->ratio, c.after) << c.ratio << " by " << c.amount;
  }
}


// The tree in a short notation: a pane's letter ("+" for one made by the
// event), H or V with a ratio other than 0.5, then " zoom=" and the zoomed
// pane.
std::string notation(const Panes& p, const Node& node) {
  if (const std::shared_ptr<SurfaceViewModel>* pane = node.asLeaf()) {
    const std::string name = p.nameOf(*pane);
    // Turns the unknown-pane mark into "+", so a row can expect a pane that has no letter yet.
    return name == "?" ? "+" : name;
  }
  const Node::Split& split = *node.asSplit();
  std::string text = split.direction == SplitDirection::horizontal ? "H" : "V";
  // Compared exactly: an untouched even split prints no ratio, while one that is off by a hair
  // prints as "0.50" and fails the comparison, so rounding cannot hide it.
  if (split.ratio != 0.5) {
    char ratio[16];
    std::snprintf(ratio, sizeof ratio, "%.2f", split.ratio);
    text += ratio;
  }
  return text + "(" + notation(p, *split.left) + "," + notation(p, *split.right) + ")";
}

std::string notation(const Panes& p, const SurfaceTree& tree) {
  // An empty tree has no root to follow, so it must return before the dereference below.
  if (tree.isEmpty()) return "";
  std::string text = notation(p, *tree.root());
  // The zoomed node can be a whole split, so it is written by the same recursive notation.
  if (tree.zoomed() != nullptr) text += " zoom=" + notation(p, *tree.zoomed());
  return text;
}

// Each row posts one notification, then compares the tree and the pane asked to take the focus.
// Rows start from their own window, configuration and panes, so no zoom or ratio carries over to
// the next.
TEST(SplitEvents, ACoreEventChangesOnlyTheTreeOfItsPane) {
  struct Row {
    const char* reason;
    const char* config;
    // A function rather than a finished tree, because the panes must come from the windows object
    // that is only made once the row runs.
    std::function<SurfaceTree(Panes&)> before;
    std::string_view event;
    const char* pane;  // "X": a pane of another window
    UserInfo info;
    const char* after;
    const char* focused;  // the pane the focus was handed to, or "none"
  };
  const auto twoZoomedOnA = [](Panes& p) { return SurfaceTree(side(p("A"), p("B")), p("A")); };
  const auto two = [](Panes& p) { return SurfaceTree(side(p("A"), p("B")), nullptr); };
  const auto stacked = [](Panes& p) { return SurfaceTree(stack(p("A"), p("B")), nullptr); };
  const auto lone = [](Panes& p) { return SurfaceTree(p.pane("A")); };
  const auto goRight = UserInfo{{std::string(Notifications::focusSplit), SplitFocusDirection::right}};
  const auto goLeft = UserInfo{{std::string(Notifications::focusSplit), SplitFocusDirection::left}};
  // Two panes 100 points wide fill 200, so these 10 points move an even divider by 0.05 and the
  // matching row expects H0.55.
  const auto resizeRight = UserInfo{{std::string(UserInfoKeys::resizeSplitDirection), SplitResizeDirection::right},
                                    {std::string(UserInfoKeys::resizeSplitAmount), std::uint16_t{10}}};
  const Row rows[] = {
      {"another window's pane is not ours", "", two, Notifications::didToggleSplitZoom, "X", {}, "H(A,B)", "none"},
      {"a direction past the core's four is ignored", "", two, Notifications::newSplit, "A",
       {{std::string(UserInfoKeys::direction), std::int32_t{4}}}, "H(A,B)", "none"},
      {"a split without a configuration still splits", "", lone, Notifications::newSplit, "A",
       {{std::string(UserInfoKeys::direction), std::int32_t{1}}}, "V(A,+)", "none"},
      {"zoom in a lone pane does nothing", "", lone, Notifications::didToggleSplitZoom, "A", {}, "A", "none"},
      {"zoom on the zoomed pane unzooms", "", twoZoomedOnA, Notifications::didToggleSplitZoom, "A", {}, "H(A,B)",
       "A"},
      {"zoom on another pane moves the zoom", "", twoZoomedOnA, Notifications::didToggleSplitZoom, "B", {},
       "H(A,B) zoom=B", "B"},
      {"a focus move while zoomed unzooms", "", twoZoomedOnA, Notifications::focusSplit, "A", goRight, "H(A,B)",
       "B"},
      {"unless the zoom follows navigation", "split-preserve-zoom = navigation\n", twoZoomedOnA,
       Notifications::focusSplit, "A", goRight, "H(A,B) zoom=B", "B"},
      {"no pane that way keeps the zoom", "", twoZoomedOnA, Notifications::focusSplit, "A", goLeft, "H(A,B) zoom=A",
       "none"},
      {"a resize with no split of that orientation changes nothing", "", stacked, Notifications::didResizeSplit, "A",
       resizeRight, "V(A,B)", "none"},
      {"a resize moves the divider by points of the panes' extent and unzooms", "", twoZoomedOnA,
       Notifications::didResizeSplit, "A", resizeRight, "H0.55(A,B)", "none"},
      {"a close without \"process_alive\" closes without asking", "", two, Notifications::closeSurface, "A", {}, "B",
       "none"},
      {"equalize keeps the zoom", "",
       [](Panes& p) { return SurfaceTree(side(p("A"), p("B"), 0.3), p("B")); }, Notifications::didEqualizeSplits,
       "A", {}, "H(A,B) zoom=B", "none"},
  };
  for (const Row& row : rows) {
    TerminalWindows windows(row.config);
    // Each pane 100 points wide, so two side by side fill 200.
    windows.prepare = [](testing::FakeTerminalWindowView& view) { view.paneSizes = Size{100, 100}; };
    Panes p(windows);
    const std::shared_ptr<TerminalController> controller = windows.open(std::nullopt, row.before(p));
    // The second window supplies the pane "X", a real sender that the first controller does not
    // hold.
    const std::shared_ptr<TerminalController> other = windows.open();
    std::map<std::string, std::shared_ptr<CountingFocusPort>> ports;
    // Ports are attached before the event, to the panes that exist then. A pane made by the event
    // has none, so "none" in the split row says only that A was not asked.
    for (const std::shared_ptr<SurfaceViewModel>& pane : controller->surfaceTree.get()) {
      auto port = std::make_shared<CountingFocusPort>();
      pane->focusPort = port;
      ports[p.nameOf(pane)] = port;
    }
    // The sender is the pane's address, by which the controller tells its own panes from another
    // window's.
    const void* sender = std::string(row.pane) == "X" ? other->surfaceTree.get().surfaceAt(0).get()
                                                        : p.pane(row.pane).get();

    NotificationCenter::shared().post(row.event, sender, row.info);
    // Focus hand-overs can be delayed, so the clock is moved on rather than only draining what is
    // already due.
    windows.queue.advance(std::chrono::milliseconds(200));

    EXPECT_EQ(notation(p, controller->surfaceTree.get()), row.after) << row.reason;
    std::string focused = "none";
    for (const auto& [name, port] : ports) {
      if (port->focused > 0) focused = name;
    }
    EXPECT_EQ(focused, row.focused) << row.reason;
  }
}

// The same configuration is posted twice and only the sender differs: a pane means a change for
// that pane alone, null means the whole application. The result is read right after each post,
// without running the queue, so the controller must react at once.
TEST(SplitEvents, OnlyAnApplicationWideConfigurationChangeReachesTheWindow) {
  TerminalWindows windows;
  const std::shared_ptr<TerminalController> controller = windows.open();
  const testing::LoadedConfig loaded("focus-follows-mouse = true\n");
  const auto changed = std::make_shared<const Config>(loaded.config());
  const UserInfo info{{std::string(Notifications::configDidChange), changed}};

  NotificationCenter::shared().post(Notifications::configDidChange, controller->surfaceTree.get().surfaceAt(0).get(),
                                    info);
  EXPECT_FALSE(controller->derivedConfig().focusFollowsMouse) << "a change of one pane's configuration";
  NotificationCenter::shared().post(Notifications::configDidChange, nullptr, info);
  EXPECT_TRUE(controller->derivedConfig().focusFollowsMouse);
}

// A dragged divider keeps 0.95, though a resize by points stops at 0.9. The resized node is
// replaced by a new one, so the zoom has to move to the replacement or it would point at a node no
// longer in the tree.
TEST(SplitEvents, ADraggedDividerSetsItsRatioUnclampedAndFollowsTheZoom) {
  TerminalWindows windows;
  Panes p(windows);
  const Node::Ptr inner = side(p("B"), p("C"));
  const std::shared_ptr<TerminalController> controller =
      windows.open(std::nullopt, SurfaceTree(stack(p("A"), inner), inner));
  controller->performSplitOperation({TerminalSplitOperation::Resize{inner, 0.95}});
  EXPECT_EQ(notation(p, controller->surfaceTree.get()), "V(A,H0.95(B,C)) zoom=H0.95(B,C)");

  // Capture starts after the successful resize, so the single entry expected below belongs to the
  // failed one.
  testing::LogCapture log;
  // This split pairs B with A and is not in the tree, so there is no node to replace: the tree
  // stays as it was and the failure is logged.
  controller->splitDidResize(side(p("B"), p("A")), 0.3);
  EXPECT_EQ(notation(p, controller->surfaceTree.get()), "V(A,H0.95(B,C)) zoom=H0.95(B,C)");
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].category, "nimbrel");
  EXPECT_TRUE(log.entries()[0].message.starts_with("failed to replace node during split resize: "));
}

// Windows with the application's undo manager and a scripted user; panes
// run a shell, so a close asks.
class SplitEditing : public ::testing::Test {
 protected:
  SplitEditing() {
    BaseTerminalController::installUndoManager(&undo);
    Interaction::install(interaction);
  }
  ~SplitEditing() override {
    // Recorded steps are dropped while the windows, panes and undo manager still exist; members
    // are destroyed only after this body.
    undo.removeAllActions();
    // The installed pointer refers to a member of this fixture, so it is cleared before that
    // member dies and the next test begins.
    BaseTerminalController::installUndoManager(nullptr);
  }

  // Ports are attached before the focus is set, so every later hand-over is reported back to the
  // controller. `focused` must name a pane in `root`, otherwise the call would make a new pane
  // outside the window.
  std::shared_ptr<TerminalController> open(const Node::Ptr& root, const std::string& focused) {
    std::shared_ptr<TerminalController> controller = windows.open(std::nullopt, SurfaceTree(root, nullptr));
    for (const std::shared_ptr<SurfaceViewModel>& pane : controller->surfaceTree.get()) {
      pane->focusPort = std::make_shared<ReportingFocusPort>(pane);
    }
    windows.viewOf(*controller)->makeKey();
    controller->focusedSurfaceDidChange(p.pane(focused));
    settle();
    return controller;
  }
  // Ends the undo manager's turn and runs the focus hand-overs.
  void settle() { windows.queue.advance(std::chrono::milliseconds(500)); }
  std::string treeOf(const BaseTerminalController& controller) const { return notation(p, controller.surfaceTree.get()); }
  std::string focusOf(const TerminalController& controller) const { return p.nameOf(controller.focusedSurface()); }
  std::vector<std::string> messages() const {
    std::vector<std::string> found;
    for (const testing::LogEntry& entry : log.entries()) {
      if (entry.category == "nimbrel") found.push_back(entry.message);
    }
    return found;
  }

  // Declared first because `p` keeps a reference to it and must be destroyed before it. The 30
  // second timeout is far longer than the half-second turns of settle(), so steps do not run out
  // during a test.
  TerminalWindows windows{"undo-timeout = 30s\n"};
  Panes p{windows};
  ExpiringUndoManager undo;
  testing::ScriptedInteraction interaction;
  testing::LogCapture log;
};

// Buttons are answered by index: 1 is Cancel and 0 is Close. Cancel must also clear the pending
// alert, or the later request would be dropped like the second one here.
TEST_F(SplitEditing, AConfirmedCloseAsksOnTheWindowAndCancelAsksAgainNextTime) {
  const std::shared_ptr<TerminalController> controller = open(side(p("A"), p("B")), "A");
  const Node& b = *controller->surfaceTree.get().root()->contains(*p.pane("B"));

  controller->closeSurface(b, true);
  settle();
  ASSERT_TRUE(controller->alert);
  EXPECT_EQ(controller->alert->message, "Close Terminal?");
  EXPECT_EQ(controller->alert->buttons, (std::vector<std::string>{"Close", "Cancel"}));
  EXPECT_EQ(controller->alert->window, controller->window()->id());
  controller->closeSurface(b, true);
  settle();
  EXPECT_EQ(interaction.sheetsShown().size(), 1u) << "a second request while the sheet is up is dropped";

  ASSERT_TRUE(interaction.answerSheet(1));
  settle();
  EXPECT_FALSE(controller->alert);
  EXPECT_EQ(treeOf(*controller), "H(A,B)");

  // The node is looked up again instead of reusing `b`, which is a reference into the earlier
  // tree.
  controller->closeSurface(*controller->surfaceTree.get().root()->contains(*p.pane("B")), true);
  settle();
  // Still one, as the answered sheet no longer counts: only sheets now on screen are listed.
  ASSERT_EQ(interaction.sheetsShown().size(), 1u);
  ASSERT_TRUE(interaction.answerSheet(0));
  settle();
  EXPECT_EQ(treeOf(*controller), "A");
  EXPECT_EQ(focusOf(*controller), "A") << "closing another pane keeps the focus";
}

// The last argument of open() leaves out the window, so there is nowhere to attach a sheet. The
// close goes through although confirmation was asked for, and without running the queue.
TEST_F(SplitEditing, AWindowlessControllerClosesAtOnce) {
  const std::shared_ptr<TerminalController> controller =
      windows.open(std::nullopt, SurfaceTree(side(p("A"), p("B")), nullptr), false);
  controller->closeSurface(*controller->surfaceTree.get().root()->contains(*p.pane("A")), true);
  EXPECT_TRUE(interaction.sheetsShown().empty());
  EXPECT_EQ(treeOf(*controller), "B");
}

// Closing B folds its stack into C and passes the focus back to A. The undo has to rebuild the
// stack, not merely add a pane, and return the focus to B, all without closing the window.
TEST_F(SplitEditing, UndoOfACloseBringsThePaneBackInItsPlaceWithTheFocus) {
  const std::shared_ptr<TerminalController> controller = open(side(p("A"), stack(p("B"), p("C"))), "B");
  controller->closeSurface(*controller->surfaceTree.get().root()->contains(*p.pane("B")), false);
  settle();
  EXPECT_EQ(treeOf(*controller), "H(A,C)");
  EXPECT_EQ(focusOf(*controller), "A");
  EXPECT_EQ(undo.undoActionName(), "Close Terminal");

  undo.undo();
  settle();
  EXPECT_EQ(treeOf(*controller), "H(A,V(B,C))");
  EXPECT_EQ(focusOf(*controller), "B");
  EXPECT_EQ(windows.viewOf(*controller)->closes, 0);
}

// The pane is taken out first and then inserted beside the destination. For C dropped below E,
// H(C,V(D,E)) shrinks to V(D,E), then E becomes V(E,C). In the first case the old 0.3 goes with
// the old split, so the new one is even.
TEST_F(SplitEditing, DropsWithinTheWindowMoveThePaneBesideTheDestination) {
  struct Case {
    const char* reason;
    std::function<Node::Ptr()> root;
    const char* payload;
    const char* destination;
    TerminalSplitDropZone zone;
    const char* after;
  };
  const Case cases[] = {
      {"the left zone of its sibling: first, at 0.5", [&] { return side(p("A"), p("B"), 0.3); }, "B", "A",
       TerminalSplitDropZone::left, "H(B,A)"},
      {"the bottom of another split's pane", [&] { return side(p("C"), stack(p("D"), p("E"))); }, "C", "E",
       TerminalSplitDropZone::bottom, "V(D,V(E,C))"},
  };
  for (const Case& c : cases) {
    // The destination starts with the focus, so finding it on the payload afterwards shows that
    // the drop moved it.
    const std::shared_ptr<TerminalController> controller = open(c.root(), c.destination);
    controller->splitDidDrop(p.pane(c.payload), p.pane(c.destination), c.zone);
    settle();
    EXPECT_EQ(treeOf(*controller), c.after) << c.reason;
    EXPECT_EQ(focusOf(*controller), c.payload) << c.reason;
    EXPECT_EQ(undo.undoActionName(), "Move Split") << c.reason;
  }
}

// Three ways to fail, in the order the messages are expected: the destination is the moved pane
// itself, the destination is not in the receiving window, and the payload belongs to no window.
TEST_F(SplitEditing, FailedDropsAreLoggedAndChangeNothing) {
  const std::shared_ptr<TerminalController> lone = open(p("A"), "A");
  lone->splitDidDrop(p.pane("A"), p.pane("A"), TerminalSplitDropZone::left);
  EXPECT_EQ(treeOf(*lone), "A");

  const std::shared_ptr<TerminalController> source = open(side(p("B"), p("C")), "B");
  const std::shared_ptr<TerminalController> empty = windows.open(std::nullopt, SurfaceTree(), true);
  empty->splitDidDrop(p.pane("B"), p.pane("A"), TerminalSplitDropZone::left);
  // The source must still hold B: a failed insert may not cost the other window its pane.
  EXPECT_EQ(treeOf(*source), "H(B,C)");

  lone->splitDidDrop(windows.pane(), p.pane("A"), TerminalSplitDropZone::left);
  EXPECT_EQ(treeOf(*lone), "A");
  EXPECT_THAT(messages(), ::testing::ElementsAre(::testing::StartsWith("failed to insert surface during drop: "),
                                                 ::testing::StartsWith("failed to insert surface during cross-window drop: "),
                                                 "source surface not found in any window during drop"));
}

// The receiving window gains the pane and the source closes up around the gap, with the focus
// there passing to C. `source` is weak so that the test itself does not keep the controller alive.
TEST_F(SplitEditing, ACrossWindowDropMovesThePaneAndUndoesAsOneStep) {
  const std::shared_ptr<TerminalController> here = open(p("A"), "A");
  std::weak_ptr<TerminalController> source = open(side(p("B"), p("C")), "B");
  here->splitDidDrop(p.pane("B"), p.pane("A"), TerminalSplitDropZone::right);
  settle();
  EXPECT_EQ(treeOf(*here), "H(A,B)");
  EXPECT_EQ(treeOf(*source.lock()), "C");
  EXPECT_EQ(focusOf(*source.lock()), "C");
  EXPECT_EQ(undo.undoActionName(), "Move Split");

  // The last pane of the other window moved here closes that window.
  here->splitDidDrop(p.pane("C"), p.pane("B"), TerminalSplitDropZone::bottom);
  settle();
  EXPECT_EQ(treeOf(*here), "H(A,V(B,C))");
  // Expiry means that nothing owns the controller any more, the recorded undo steps included.
  EXPECT_TRUE(source.expired());
}

TEST_F(SplitEditing, ATornOffPaneGetsAWindowOfItsOwnAsOneStep) {
  struct Case {
    const char* torn;
    const char* focus;
    const char* before;
  };
  // The first leaf hands the focus to the next one, any other to the one
  // before it.
  const Case cases[] = {{"A", "B", "H(A,H(B,C))"}, {"F", "E", "H(D,H(E,F))"}};
  for (const Case& c : cases) {
    // Cutting off "H(" leaves "A,H(B,C))", where the three letters stand at 0, 4 and 6; `before`
    // thus serves as both the starting tree and the tree expected after the undo.
    const std::string names = std::string(c.before).substr(2);
    const std::shared_ptr<TerminalController> controller =
        open(side(p(names.substr(0, 1)), side(p(names.substr(4, 1)), p(names.substr(6, 1)))), c.torn);
    const std::size_t before = windows.views.size();
    NotificationCenter::shared().post(GrabHandleModel::dragEndedNoTarget, p.pane(c.torn).get(),
                                      {{std::string(GrabHandleModel::endedAtPointKey), Point{300, 600}}});
    settle();
    // Must hold before back() is read, otherwise the old window would be examined as the new one.
    ASSERT_EQ(windows.views.size(), before + 1) << c.torn;
    const auto* const torn = BaseTerminalController::controllerOf(*windows.views.back());
    ASSERT_NE(torn, nullptr);
    EXPECT_EQ(treeOf(*torn), c.torn);
    // The new window takes its horizontal position from the point where the drag ended.
    EXPECT_EQ(windows.views.back()->windowFrame.origin.x, 300);
    EXPECT_EQ(focusOf(*controller), c.focus) << c.torn;
    EXPECT_EQ(undo.undoActionName(), "Move Split");
    // One undo both returns the pane to its old place and closes the window made for it, which is
    // what makes the two changes a single step.
    undo.undo();
    settle();
    EXPECT_EQ(treeOf(*controller), c.before) << c.torn;
    EXPECT_TRUE(windows.views.back()->closes > 0) << c.torn;
  }
}

// A lone pane already has a window to itself, so the drag changes nothing. With two panes the
// tear-off works without an end point, and the new window is then placed by cascading.
TEST_F(SplitEditing, ADragEndedInAOnePaneWindowDoesNothingAndOneWithoutAPointCascades) {
  const std::shared_ptr<TerminalController> lone = open(p("A"), "A");
  const std::size_t before = windows.views.size();
  NotificationCenter::shared().post(GrabHandleModel::dragEndedNoTarget, p.pane("A").get());
  settle();
  EXPECT_EQ(windows.views.size(), before);
  EXPECT_EQ(treeOf(*lone), "A");

  const std::shared_ptr<TerminalController> two = open(side(p("B"), p("C")), "B");
  NotificationCenter::shared().post(GrabHandleModel::dragEndedNoTarget, p.pane("C").get());
  settle();
  // One of the two is the window opened for B and C, the other the one made for the torn-off C.
  ASSERT_EQ(windows.views.size(), before + 2);
  EXPECT_FALSE(windows.views.back()->cascadePoints.empty());
  EXPECT_EQ(treeOf(*two), "B");
}

}  // namespace
}  // namespace vorlix
