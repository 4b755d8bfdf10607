/*
 * Checks the auto-answer command of a terminal window from both ends: what performing it does to
 * the store, and what validating its menu item shows. Each case opens a controller through
 * TerminalWindows, sends the action by name and then reads the store, the recorded notifications
 * or the counted beeps. The fake store is never handed to the controller, so it has to be
 * constructed before the command runs and live to the end of the test. The last case leaves it out
 * on purpose and meets the default store instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/testing/NotificationRecorder.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/testing/RecordedSystemSound.h"
#include "terminal/AutoAnswerStore.h"
#include "terminal/testing/FakeAutoAnswerStore.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using testing::TerminalWindows;

// Menu validation and ControllerActions both get the command as this string, the trailing colon
// included.
constexpr std::string_view toggle = "toggleAutoAnswerForFocusedPane:";

struct ItemShows {
  bool enabled;
  MenuItemState state;
  std::string title;
};

ItemShows validated(TerminalController& controller) {
  // The title and the mixed state are ones no case expects from a live pane, so a field that
  // validation leaves alone shows up in the result.
  MenuItem item{.title = "Before", .action = std::string(toggle), .state = MenuItemState::mixed};
  const bool enabled = controller.validateMenuItem(item);
  return {enabled, item.state, item.title};
}

TEST(ControllerAutoAnswer, TogglingTwiceRestoresThePaneAndTellsBothTimes) {
  TerminalWindows windows;
  const testing::FakeAutoAnswerStore store;
  const auto controller = windows.open();
  const testing::NotificationRecorder changes({AutoAnswerStore::enabledChanged});
  ASSERT_TRUE(ControllerActions::perform(*controller, toggle));
  EXPECT_TRUE(store.enabledSurfaceIds().contains(controller->focusedSurface()->id));
  ASSERT_TRUE(ControllerActions::perform(*controller, toggle));
  EXPECT_TRUE(store.enabledSurfaceIds().empty());
  ASSERT_EQ(changes.posted().size(), 2u);
  // The sender is compared by address: observers are told which pane changed, not which
  // controller.
  for (const auto& posted : changes.posted()) EXPECT_EQ(posted.sender, controller->focusedSurface().get());
}

TEST(ControllerAutoAnswer, EachPaneKeepsItsOwnStateAndTheItemFollowsTheFocus) {
  TerminalWindows windows;
  const testing::FakeAutoAnswerStore store;
  const SurfaceTree tree(SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5,
                                                      SurfaceTree::Node::makeLeaf(windows.pane()),
                                                      SurfaceTree::Node::makeLeaf(windows.pane())),
                         nullptr);
  // The panes are made first and handed over in a tree, so the test can move the focus between
  // surfaceAt(0) and surfaceAt(1) by calling focusedSurfaceDidChange itself.
  const auto controller = windows.open(std::nullopt, tree);
  controller->focusedSurfaceDidChange(tree.surfaceAt(0));
  ControllerActions::perform(*controller, toggle);
  const ItemShows on = validated(*controller);
  EXPECT_TRUE(on.enabled);
  EXPECT_EQ(on.state, MenuItemState::on);
  EXPECT_EQ(on.title, "Stop Auto-Answering This Pane");

  controller->focusedSurfaceDidChange(tree.surfaceAt(1));
  const ItemShows off = validated(*controller);
  EXPECT_TRUE(off.enabled);
  EXPECT_EQ(off.state, MenuItemState::off);
  EXPECT_EQ(off.title, "Auto-Answer Prompts in This Pane");
  // Moving the focus changes only what the item shows. The store still holds the first pane's id
  // and nothing for the second.
  EXPECT_EQ(store.enabledSurfaceIds(), std::set<UUID>{tree.surfaceAt(0)->id});
}

TEST(ControllerAutoAnswer, WithoutAFocusedPaneTheItemIsDisabledAndTheCommandBeeps) {
  TerminalWindows windows;
  const testing::FakeAutoAnswerStore store;
  const testing::RecordedSystemSound sound;
  const auto controller = windows.open(std::nullopt, SurfaceTree());
  ASSERT_EQ(controller->focusedSurface(), nullptr);
  const ItemShows item = validated(*controller);
  EXPECT_FALSE(item.enabled);
  EXPECT_EQ(item.state, MenuItemState::off);
  // With no pane to describe, validation clears the state from mixed to off but leaves the title
  // as it was.
  EXPECT_EQ(item.title, "Before");
  // Recording starts after validation, so the empty list at the end speaks for the command alone.
  const testing::NotificationRecorder changes({AutoAnswerStore::enabledChanged});
  ControllerActions::perform(*controller, toggle);
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_TRUE(changes.posted().empty());
}

// Until the feature that answers prompts registers its store, no pane can
// have them answered.
TEST(ControllerAutoAnswer, TheStandInDisablesTheItemAndOnlyBeeps) {
  TerminalWindows windows;
  const testing::RecordedSystemSound sound;
  const auto controller = windows.open();
  const ItemShows item = validated(*controller);
  EXPECT_FALSE(item.enabled);
  EXPECT_EQ(item.state, MenuItemState::off);
  // A pane has the focus here, so the title is rewritten to its off wording even though the item
  // is disabled, unlike the case without a pane.
  EXPECT_EQ(item.title, "Auto-Answer Prompts in This Pane");
  const testing::NotificationRecorder changes({AutoAnswerStore::enabledChanged});
  ControllerActions::perform(*controller, toggle);
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_TRUE(changes.posted().empty());
  EXPECT_TRUE(AutoAnswerStore::shared().enabledSurfaceIds().empty());
}

}  // namespace
}  // namespace vorlix
