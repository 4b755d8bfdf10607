#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ExpiringUndoManager.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/ScriptedInteraction.h"
#include "terminal/splits/SplitLayoutPresetStore.h"
#include "terminal/testing/RecordedBroadcastMembership.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/BroadcastMembership.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"
#include "terminal/windows/PathWindowServices.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using testing::FakeTerminalWindowView;
using testing::ScriptedInteraction;
using testing::TemporaryFolder;
using testing::TerminalWindows;
using testing::writeFile;

// Knows the projects it is given and nothing else.
class KnownProjects final : public ProjectDirectory {
 public:
  KnownProjects() { ProjectDirectory::install(this); }
  ~KnownProjects() override { ProjectDirectory::install(nullptr); }
  std::optional<UUID> currentProjectId() const override { return std::nullopt; }
  std::optional<TerminalProject> currentProject() const override { return std::nullopt; }
  std::optional<TerminalProject> project(const UUID& id) const override {
    const auto found = std::ranges::find(known, id, &TerminalProject::id);
    return found == known.end() ? std::nullopt : std::optional(*found);
  }

  std::vector<TerminalProject> known;
};

std::size_t paneCount(const SurfaceTree& tree) { return static_cast<std::size_t>(std::ranges::distance(tree)); }

std::vector<std::string> titlesOf(const Menu& menu) {
  std::vector<std::string> titles;
  for (const auto& item : menu.items) titles.push_back(item->title);
  return titles;
}

struct SplitLayoutActions : ::testing::Test {
  SplitLayoutActions() {
    Interaction::install(interaction);
    SplitLayoutPresetStore::install(&store);
    BaseTerminalController::installUndoManager(&undo);
  }
  ~SplitLayoutActions() override {
    BaseTerminalController::installUndoManager(nullptr);
    SplitLayoutPresetStore::install(nullptr);
  }

  // A window of `count` panes side by side, the first focused.
  std::shared_ptr<TerminalController> windowOf(std::size_t count) {
    const auto controller = windows.open();
    for (std::size_t made = 1; made < count; ++made) {
      controller->newSplit(*controller->surfaceTree.get().surfaceAt(0), SplitInsertDirection::right);
    }
    windows.queue.runUntilIdle();
    controller->focusedSurfaceDidChange(controller->surfaceTree.get().surfaceAt(0));
    return controller;
  }

  FakeTerminalWindowView& viewOf(const TerminalController& controller) { return *windows.viewOf(controller); }

  void save(TerminalController& controller, std::string name) {
    interaction.answerPrompt(0, std::move(name));
    ControllerActions::perform(controller, "saveSplitLayoutPreset:");
    windows.queue.runUntilIdle();
  }

  bool validate(TerminalController& controller, std::string action, MenuItemState* state = nullptr) {
    MenuItem item{.action = std::move(action)};
    const bool enabled = controller.validateMenuItem(item);
    if (state != nullptr) *state = item.state;
    return enabled;
  }

  TerminalWindows windows{"undo-timeout = 30s\n"};
  ScriptedInteraction interaction;
  Defaults presetDefaults{windows.folder.path() / "presets", windows.queue};
  SplitLayoutPresetStore store{presetDefaults};
  ExpiringUndoManager undo;
};

TEST_F(SplitLayoutActions, SavingTakesTheShapeAtTheActionAndABlankNameGetsTheDefault) {
  const auto controller = windowOf(2);
  interaction.answerPrompt(0, "  ");
  ControllerActions::perform(*controller, "saveSplitLayoutPreset:");
  // Changed while the question is up: what is saved is what was asked about.
  controller->newSplit(*controller->surfaceTree.get().surfaceAt(0), SplitInsertDirection::down);
  windows.queue.runUntilIdle();

  ASSERT_EQ(interaction.asked().size(), 1U);
  EXPECT_EQ(interaction.asked()[0].message, "Save Split Layout");
  EXPECT_EQ(interaction.asked()[0].informative, "Saved to: Global Presets. Reload via Apply Split Layout…");
  EXPECT_THAT(interaction.asked()[0].buttons, ElementsAre("Save", "Cancel"));
  const std::vector<SplitLayoutPreset> saved = store.presets(std::nullopt);
  ASSERT_EQ(saved.size(), 1U);
  EXPECT_EQ(saved[0].name, "Layout 1");
  EXPECT_EQ(saved[0].shape.paneCount(), 2);

  interaction.answerPrompt(1, "kept?");
  ControllerActions::perform(*controller, "saveSplitLayoutPreset:");
  windows.queue.runUntilIdle();
  EXPECT_EQ(store.presets(std::nullopt).size(), 1U);
}

TEST_F(SplitLayoutActions, AProjectGoneMeanwhileNamesTheGlobalScopeButKeepsThePresetUnderItsId) {
  KnownProjects projects;
  const TerminalProject project{.id = UUID(), .name = "Atlas"};
  projects.known.push_back(project);
  const auto controller = windowOf(1);
  controller->setProjectScope(project.id, std::nullopt);

  save(*controller, "mine");
  projects.known.clear();
  save(*controller, "orphan");

  ASSERT_EQ(interaction.asked().size(), 2U);
  EXPECT_EQ(interaction.asked()[0].informative, "Saved to: Atlas. Reload via Apply Split Layout…");
  EXPECT_EQ(interaction.asked()[1].informative, "Saved to: Global Presets. Reload via Apply Split Layout…");
  EXPECT_EQ(store.presets(project.id).size(), 2U);
  EXPECT_TRUE(store.presets(std::nullopt).empty());
}

TEST_F(SplitLayoutActions, ThePresetMenuCountsPanesAndAppliesTheChosenPreset) {
  const auto controller = windowOf(1);
  EXPECT_FALSE(validate(*controller, "applySplitLayoutPreset:"));
  store.savePreset("one", std::nullopt, SplitLayoutShape::leaf());
  store.savePreset("three", std::nullopt, BuiltInLayout::find("columns-3")->shape);
  EXPECT_TRUE(validate(*controller, "applySplitLayoutPreset:"));

  ControllerActions::perform(*controller, "applySplitLayoutPreset:");
  ASSERT_EQ(viewOf(*controller).poppedMenus.size(), 1U);
  const FakeTerminalWindowView::PoppedMenu& popped = viewOf(*controller).poppedMenus[0];
  EXPECT_EQ(popped.menu->title, "Apply Layout");
  EXPECT_EQ(popped.point, (Point{20, 20}));
  EXPECT_THAT(titlesOf(*popped.menu), ElementsAre("one — 1 pane", "three — 3 panes"));

  const MenuItem& three = *popped.menu->items[1];
  ControllerActions::perform(*controller, *three.action, three.representedObject);
  windows.queue.runUntilIdle();
  EXPECT_EQ(paneCount(controller->surfaceTree.get()), 3U);
  EXPECT_EQ(undo.undoActionName(), "Apply Layout");
}

TEST_F(SplitLayoutActions, ARepresentedObjectOfTheWrongKindOrAnotherProjectsPresetAppliesNothing) {
  const auto controller = windowOf(1);
  const SplitLayoutPreset elsewhere = store.savePreset("theirs", UUID(), BuiltInLayout::find("rows-2")->shape);
  const SplitLayoutPreset global = store.savePreset("ours", std::nullopt, BuiltInLayout::find("rows-2")->shape);
  const MenuRepresentedObject senders[] = {
      MenuRepresentedObject{},
      MenuRepresentedObject{global.id.string()},
      MenuRepresentedObject{elsewhere.id},
  };
  for (const MenuRepresentedObject& sender : senders) {
    controller->applyNamedSplitLayoutPreset(sender);
  }
  controller->applyBuiltInGridLayout(MenuRepresentedObject{});
  controller->applyBuiltInGridLayout(MenuRepresentedObject{std::string("grid-9x9")});
  controller->applyBuiltInGridLayout(MenuRepresentedObject{UUID()});
  windows.queue.runUntilIdle();
  EXPECT_EQ(paneCount(controller->surfaceTree.get()), 1U);

  controller->applyBuiltInGridLayout(MenuRepresentedObject{std::string("grid-2x2")});
  windows.queue.runUntilIdle();
  EXPECT_EQ(paneCount(controller->surfaceTree.get()), 4U);
}

TEST_F(SplitLayoutActions, ThePickerTogglesClosedThenOpensAnewAndItsDismissClosesIt) {
  const auto controller = windowOf(1);
  FakeTerminalWindowView& view = viewOf(*controller);
  ControllerActions::perform(*controller, "showLayoutPicker:");
  ASSERT_EQ(view.pickersShown.size(), 1U);
  EXPECT_EQ(view.pickersShown[0].anchor, (Point{20, 24}));
  EXPECT_EQ(view.pickersShown[0].controller.lock(), controller);
  EXPECT_EQ(view.openPickers, 1);

  ControllerActions::perform(*controller, "showLayoutPicker:");
  EXPECT_EQ(view.pickersShown.size(), 1U);
  EXPECT_EQ(view.openPickers, 0);

  ControllerActions::perform(*controller, "showLayoutPicker:");
  ASSERT_EQ(view.pickersShown.size(), 2U);
  EXPECT_EQ(view.openPickers, 1);
  view.pickersShown[1].dismiss();
  EXPECT_EQ(view.openPickers, 0);
}

TEST_F(SplitLayoutActions, BroadcastToggledTwiceIsOff) {
  testing::RecordedBroadcastMembership membership;
  const auto controller = windowOf(2);
  MenuItemState state = MenuItemState::mixed;
  ControllerActions::perform(*controller, "toggleBroadcastInput:");
  EXPECT_TRUE(validate(*controller, "toggleBroadcastInput:", &state));
  EXPECT_EQ(state, MenuItemState::on);
  ControllerActions::perform(*controller, "toggleBroadcastInput:");
  EXPECT_TRUE(membership.members.empty());
  validate(*controller, "toggleBroadcastInput:", &state);
  EXPECT_EQ(state, MenuItemState::off);
}

TEST_F(SplitLayoutActions, WithoutAMembershipBroadcastChangesNothingAndShowsNoCheck) {
  const auto controller = windowOf(2);
  ControllerActions::perform(*controller, "toggleBroadcastInput:");
  MenuItemState state = MenuItemState::mixed;
  validate(*controller, "toggleBroadcastInput:", &state);
  EXPECT_EQ(state, MenuItemState::off);
}

TEST_F(SplitLayoutActions, TwoPanesCompareAtOnceAndThreeOfferTheOthersNumberedFromTwo) {
  const auto two = windowOf(2);
  ControllerActions::perform(*two, "compareFocusedPaneWithSibling:");
  ASSERT_EQ(viewOf(*two).comparisons.size(), 1U);
  EXPECT_EQ(viewOf(*two).comparisons[0].left, two->surfaceTree.get().surfaceAt(0).get());
  EXPECT_EQ(viewOf(*two).comparisons[0].right, two->surfaceTree.get().surfaceAt(1).get());
  EXPECT_TRUE(viewOf(*two).poppedMenus.empty());

  const auto three = windowOf(3);
  const SurfaceTree tree = three->surfaceTree.get();
  tree.surfaceAt(2)->setTitle("logs");
  ControllerActions::perform(*three, "compareFocusedPaneWithSibling:");
  ASSERT_EQ(viewOf(*three).poppedMenus.size(), 1U);
  const Menu& menu = *viewOf(*three).poppedMenus[0].menu;
  EXPECT_EQ(menu.title, "Compare with…");
  EXPECT_THAT(titlesOf(menu), ElementsAre("Pane 2", "logs"));

  const MenuItem& logs = *menu.items[1];
  ControllerActions::perform(*three, *logs.action, logs.representedObject);
  ASSERT_EQ(viewOf(*three).comparisons.size(), 1U);
  EXPECT_EQ(viewOf(*three).comparisons[0].right, tree.surfaceAt(2).get());
  ControllerActions::perform(*three, *logs.action, MenuRepresentedObject{std::string("logs")});
  EXPECT_EQ(viewOf(*three).comparisons.size(), 1U);
}

TEST_F(SplitLayoutActions, TheLockIsTickedWhileOnAndFlips) {
  const auto controller = windowOf(1);
  MenuItemState state = MenuItemState::off;
  EXPECT_TRUE(validate(*controller, "toggleSplitLayoutLock:", &state));
  EXPECT_EQ(state, MenuItemState::on);
  ControllerActions::perform(*controller, "toggleSplitLayoutLock:");
  EXPECT_FALSE(controller->splitLayoutLocked);
  validate(*controller, "toggleSplitLayoutLock:", &state);
  EXPECT_EQ(state, MenuItemState::off);
}

TEST_F(SplitLayoutActions, ASinglePaneWindowEnablesTheTreeItemsButNotBroadcastOrCompare) {
  const auto controller = windowOf(1);
  for (const char* action : {"saveSplitLayoutPreset:", "showLayoutPicker:", "applyBuiltInGridLayout:"}) {
    EXPECT_TRUE(validate(*controller, action)) << action;
  }
  for (const char* action : {"toggleBroadcastInput:", "compareFocusedPaneWithSibling:"}) {
    EXPECT_FALSE(validate(*controller, action)) << action;
  }
}

TEST_F(SplitLayoutActions, ABroadcastingSinglePaneWindowShowsACheckOnADisabledItem) {
  testing::RecordedBroadcastMembership membership;
  const auto controller = windowOf(1);
  membership.setBroadcasting(*controller, true);
  MenuItemState state = MenuItemState::off;
  EXPECT_FALSE(validate(*controller, "toggleBroadcastInput:", &state));
  EXPECT_EQ(state, MenuItemState::on);
}

// The build's services find tmux on PATH as soon as it is there; the
// stand-in knows no program.
TEST_F(SplitLayoutActions, TheTmuxItemNeedsTmuxOnPath) {
  const auto controller = windowOf(1);
  const TemporaryFolder bin;
  Environment environment;
  environment.variables["PATH"] = bin.path().string();
  {
    const PathWindowServices services(environment);
    EXPECT_FALSE(validate(*controller, "newTmuxPane:"));
    writeFile(bin.path() / "tmux", "#!/bin/sh\n");
    std::filesystem::permissions(bin.path() / "tmux", std::filesystem::perms::owner_all);
    EXPECT_TRUE(validate(*controller, "newTmuxPane:"));
  }
  EXPECT_FALSE(validate(*controller, "newTmuxPane:"));
}

TEST(TmuxPane, LiesBelowTheFocusedPaneAndGetsTheCommandAndEnterAfterTheDelay) {
  // Without the terminal's echo, cat shows a line only once Enter ends it.
  TerminalWindows catWindows("command = /bin/sh -c 'stty -echo; exec cat'\n");
  const auto controller = catWindows.open();
  const std::shared_ptr<SurfaceViewModel> top = controller->surfaceTree.get().surfaceAt(0);
  controller->focusedSurfaceDidChange(top);
  ControllerActions::perform(*controller, "newTmuxPane:");

  const SurfaceTree::Node::Split* const split = controller->surfaceTree.get().root()->asSplit();
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->direction, SplitDirection::vertical);
  EXPECT_EQ(*split->left->asLeaf(), top);
  const std::shared_ptr<SurfaceViewModel> tmux = *split->right->asLeaf();
  const auto shows = [&] { return testing::viewportText(tmux->surface()).find("tmux new-session") != std::string::npos; };

  catWindows.queue.advance(TerminalController::tmuxTypingDelay - std::chrono::milliseconds(1));
  EXPECT_FALSE(catWindows.queue.runUntil(shows, std::chrono::milliseconds(300)));
  catWindows.queue.advance(std::chrono::milliseconds(1));
  EXPECT_TRUE(catWindows.queue.runUntil(shows)) << testing::viewportText(tmux->surface());
  EXPECT_EQ(testing::viewportText(top->surface()).find("tmux"), std::string::npos);
}

}  // namespace
}  // namespace vorlix
