/*
 * Drives tab groups of fake windows through relabelling and reordering, then checks how a close of
 * the whole tree, an emptied tree, the focused pane's look and the zoom reach the window. A test
 * builds a TerminalWindows, opens controllers through it, acts on them and reads the outcome from
 * the fake views. Work put off to a later turn runs when the test drains the window queue, so a
 * check placed before the drain shows what must not happen yet. The close tests swap in recording
 * actions, so what was sent can be compared without running it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/NotificationCenter.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/testing/ScriptedInteraction.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using testing::FakeTerminalWindowView;
using testing::TerminalWindows;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Controller = std::shared_ptr<TerminalController>;

// `count` windows of `windows`, made one tab group in the order made.
std::vector<Controller> tabGroup(TerminalWindows& windows, std::size_t count) {
  std::vector<Controller> controllers;
  for (std::size_t index = 0; index < count; ++index) {
    controllers.push_back(windows.open());
    // Each window goes above the one before it, not above the first. Adding the third above the
    // first would put it between the first and the second, and vector order would no longer be tab
    // order.
    if (index > 0) controllers[index - 1]->window()->addTabbedWindow(*controllers[index]->window(), TabOrdering::above);
  }
  return controllers;
}

// The labels come in the order of `controllers`, not of the strip, so after a reorder the list
// shows which number each window now has. "none" is a label never set; an empty one was cleared by
// a relabelling.
std::vector<std::string> labels(const TerminalWindows& windows, const std::vector<Controller>& controllers) {
  std::vector<std::string> shown;
  for (const Controller& controller : controllers) shown.push_back(windows.viewOf(*controller)->keyEquivalent.value_or("none"));
  return shown;
}

// A needless second relabelling writes the same texts, so labels alone could not show it. The
// counts can.
std::vector<int> assignments(const TerminalWindows& windows, const std::vector<Controller>& controllers) {
  std::vector<int> counts;
  for (const Controller& controller : controllers) {
    counts.push_back(windows.viewOf(*controller)->keyEquivalentAssignments);
  }
  return counts;
}

void tellTabsChanged() { NotificationCenter::shared().post(TabGroup::tabsChanged); }

// `expected` has one entry per tab in tab order, empty where the tab must show nothing.
struct LabelCase {
  std::string_view name;
  std::string_view config;
  std::size_t tabs;
  std::vector<std::string> expected;
};

TEST(TerminalControllerLabels, EachTabShowsTheGlyphsOfItsGotoTabBinding) {
  // Labels go by position and do not close up: with the second binding gone, tab 2 is empty and
  // tab 3 keeps Alt+3. Of eleven tabs, indexes 9 and 10 fail the test against nine labelled tabs
  // and are cleared, whatever is bound.
  const std::vector<LabelCase> cases = {
      // The defaults bind alt+1 to alt+8; alt+9 is the last tab.
      {"eleven tabs", "keybind = ctrl+alt+9=goto_tab:9\n", 11,
       {"Alt+1", "Alt+2", "Alt+3", "Alt+4", "Alt+5", "Alt+6", "Alt+7", "Alt+8", "Ctrl+Alt+9", "", ""}},
      {"an unbound second tab", "keybind = alt+digit_2=unbind\nkeybind = alt+2=unbind\n", 3, {"Alt+1", "", "Alt+3"}},
      {"a window alone", "", 1, {"Alt+1"}},
      {"a Super binding of the user's", "keybind = super+1=goto_tab:1\n", 1, {"Super+1"}},
  };
  for (const LabelCase& given : cases) {
    SCOPED_TRACE(given.name);
    TerminalWindows windows(given.config);
    const std::vector<Controller> controllers = tabGroup(windows, given.tabs);
    // A label no binding backs any more goes.
    for (const Controller& controller : controllers) windows.viewOf(*controller)->keyEquivalent = "stale";
    // One controller labels the whole group; here the last one does it for those before it.
    controllers.back()->relabelTabs();
    EXPECT_THAT(labels(windows, controllers), ElementsAreArray(given.expected));
    EXPECT_EQ(controllers.back()->tabListenForFrame, given.tabs > 1);
  }
}

TEST(TerminalControllerLabels, AReorderRelabelsTheTabsOnceOnTheNextNotice) {
  TerminalWindows windows;
  const std::vector<Controller> tabs = tabGroup(windows, 3);
  // Besides the labels this sets `tabListenForFrame`, without which the controller's order check
  // returns before it compares anything.
  tabs[0]->relabelTabs();
  ASSERT_THAT(labels(windows, tabs), ElementsAre("Alt+1", "Alt+2", "Alt+3"));

  // The third tab moves to the front.
  tabs[2]->window()->removeFromTabGroup();
  // Below the first tab means in front of it, so the group now reads third, first, second. The
  // first window becomes Alt+2, the second Alt+3 and the third Alt+1.
  ASSERT_TRUE(tabs[0]->window()->addTabbedWindow(*tabs[2]->window(), TabOrdering::below));
  EXPECT_THAT(labels(windows, tabs), ElementsAre("Alt+1", "Alt+2", "Alt+3")) << "before the strip's notice";
  tellTabsChanged();
  EXPECT_THAT(labels(windows, tabs), ElementsAre("Alt+2", "Alt+3", "Alt+1"));

  const std::vector<int> before = assignments(windows, tabs);
  // The order's hash equals the one stored at the first notice, so the check stops before it
  // relabels.
  tellTabsChanged();
  EXPECT_EQ(assignments(windows, tabs), before) << "the order did not change again";
}

TEST(TerminalControllerLabels, AWindowAloneNeverRelabelsOnANotice) {
  TerminalWindows windows;
  const Controller alone = windows.open();
  // One tab is not more than one, so this leaves `tabListenForFrame` false and both notices end at
  // the check's first condition. The single assignment counted below is this call's own.
  alone->relabelTabs();
  FakeTerminalWindowView& view = *windows.viewOf(*alone);
  ASSERT_EQ(view.keyEquivalentAssignments, 1);
  tellTabsChanged();
  tellTabsChanged();
  EXPECT_EQ(view.keyEquivalentAssignments, 1);
}

// Records which close actions are sent instead of running them, and puts
// back the actions it replaced.
class SentCloses {
 public:
  SentCloses() {
    // Adding an action hands back the one it displaced, which is kept with its selector for the
    // destructor.
    for (const char* selector : {"closeTab:", "closeWindow:"}) {
      replaced_.emplace_back(selector, ControllerActions::add(selector, [this, selector](TerminalController& to) {
                               sent.emplace_back(selector, &to);
                             }));
    }
  }
  // The recording actions hold `this`, so they must be out of the table before this object is
  // gone.
  ~SentCloses() {
    for (auto& [selector, action] : replaced_) ControllerActions::add(selector, std::move(action));
  }
  // A copy would put the same actions back twice, while the recording ones still pointed at the
  // first object.
  SentCloses(const SentCloses&) = delete;
  SentCloses& operator=(const SentCloses&) = delete;

  std::vector<std::pair<std::string, const TerminalController*>> sent;

 private:
  std::vector<std::pair<std::string, ControllerActions::Action>> replaced_;
};

TEST(TerminalControllerLabels, ClosingTheWholeTreeClosesTheTabInAGroupAndTheWindowAlone) {
  TerminalWindows windows;
  const SentCloses closes;
  const std::vector<Controller> tabs = tabGroup(windows, 2);
  const Controller alone = windows.open();

  // Passing the root node asks for the whole tree. Which action is sent then depends on whether
  // the window shares a group with other tabs.
  tabs[1]->closeSurface(*tabs[1]->surfaceTree.get().root(), true);
  alone->closeSurface(*alone->surfaceTree.get().root(), false);
  EXPECT_THAT(closes.sent, ElementsAre(std::pair<std::string, const TerminalController*>("closeTab:", tabs[1].get()),
                                       std::pair<std::string, const TerminalController*>("closeWindow:", alone.get())));
}

TEST(TerminalControllerLabels, OnePaneOfASplitIsNotTheWholeTree) {
  TerminalWindows windows;
  testing::ScriptedInteraction interaction;
  Interaction::install(interaction);
  const SentCloses closes;
  const Controller controller = windows.open();
  const std::shared_ptr<SurfaceViewModel> first = controller->surfaceTree.get().surfaceAt(0);
  ASSERT_NE(controller->newSplit(*first, SplitInsertDirection::right), nullptr);
  // The node found for the first pane is a leaf below the root, so this closes a pane and leaves
  // the tab's own actions alone.
  controller->closeSurface(*controller->surfaceTree.get().root()->contains(*first), true);
  EXPECT_THAT(closes.sent, IsEmpty());
  // The question is answered while the interaction that asked it is alive.
  windows.queue.runUntilIdle();
  ASSERT_TRUE(interaction.answerSheet(1));
  // Lets what waits for the answer finish before `interaction` and `closes` go out of scope.
  windows.queue.runUntilIdle();
}

TEST(TerminalControllerLabels, AnEmptiedTreeClosesItsTabInsteadOfReplacingTheTree) {
  TerminalWindows windows;
  const std::vector<Controller> tabs = tabGroup(windows, 2);
  // Taken before the call, to compare with the tree the controller still holds once its window is
  // gone.
  const SurfaceTree kept = tabs[1]->surfaceTree.get();
  tabs[1]->replaceSurfaceTree(SurfaceTree(), nullptr, nullptr, "Close Terminal");
  EXPECT_EQ(tabs[1]->window(), nullptr);
  EXPECT_NE(tabs[0]->window(), nullptr);
  EXPECT_EQ(tabs[1]->surfaceTree.get(), kept) << "the panes stay for the tab's undo";
}

TEST(TerminalControllerLabels, TheWindowFollowsTheFocusedPanesLookOnTheNextTurn) {
  TerminalWindows windows("window-title-font-family = Serif\n");
  const Controller controller = windows.open();
  FakeTerminalWindowView& view = *windows.viewOf(*controller);
  const std::shared_ptr<SurfaceViewModel> first = controller->surfaceTree.get().surfaceAt(0);
  controller->focusedSurfaceDidChange(first);
  EXPECT_EQ(view.titlebarFont, "Serif");
  windows.queue.runUntilIdle();

  // Clearing the font makes a later update visible: it can only read Serif again if the look was
  // applied anew.
  view.titlebarFont.reset();
  first->backgroundState.backgroundColor.set(Rgba{.red = 1});
  EXPECT_EQ(view.titlebarFont, std::nullopt) << "not in the same turn";
  windows.queue.runUntilIdle();
  EXPECT_EQ(view.titlebarFont, "Serif");

  // Once another pane has the focus, the first one's changes no longer reach
  // the window.
  const std::shared_ptr<SurfaceViewModel> second = controller->newSplit(*first, SplitInsertDirection::right);
  ASSERT_NE(second, nullptr);
  controller->focusedSurfaceDidChange(second);
  // Drained before the font is cleared, or work left over from the focus change could set it again
  // and look like a reaction to the first pane.
  windows.queue.runUntilIdle();
  view.titlebarFont.reset();
  // This colour differs from the red set earlier, so the silence cannot come from an unchanged
  // value.
  first->backgroundState.backgroundColor.set(Rgba{.green = 1});
  windows.queue.runUntilIdle();
  EXPECT_EQ(view.titlebarFont, std::nullopt);
}

TEST(TerminalControllerLabels, TheWindowTellsWhetherItsTreeIsZoomed) {
  TerminalWindows windows;
  const Controller controller = windows.open();
  FakeTerminalWindowView& view = *windows.viewOf(*controller);
  const std::shared_ptr<SurfaceViewModel> first = controller->surfaceTree.get().surfaceAt(0);
  ASSERT_NE(controller->newSplit(*first, SplitInsertDirection::right), nullptr);
  const SurfaceTree split = controller->surfaceTree.get();
  // The second argument is the zoomed node and must belong to the root given with it, so it is
  // looked up in that same root. Null means that nothing is zoomed.
  controller->setSurfaceTree(SurfaceTree(split.root(), split.root()->contains(*first)));
  EXPECT_TRUE(view.surfaceIsZoomed);
  controller->setSurfaceTree(SurfaceTree(split.root(), nullptr));
  EXPECT_FALSE(view.surfaceIsZoomed);
}

}  // namespace
}  // namespace vorlix
