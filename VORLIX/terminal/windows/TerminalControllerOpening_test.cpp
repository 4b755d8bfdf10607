/*
 * Opens windows and tabs on a fake desktop and checks where they land, what refuses them, and how
 * their undo and redo steps behave. OpeningDesktop joins the fake windows, an undo manager and a
 * scripted user, and installs the latter two for the controllers to find. Its helpers open
 * something and then run the queue until idle, so a test sees the window after its presentation
 * step. An undo posts its close to the next turn, and therefore the undo tests run the queue
 * themselves between the steps. The tables hold one configuration or state per row and build a
 * fresh desktop for it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ExpiringUndoManager.h"
#include "base/FullscreenStyle.h"
#include "base/testing/NotificationRecorder.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/testing/ScriptedInteraction.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using testing::FakeTerminalWindowView;
using testing::ScriptedInteraction;
using Controller = std::shared_ptr<TerminalController>;

// The terminal windows of a test with the application's undo manager and a
// scripted user; the cascade starts afresh.
class OpeningDesktop {
 public:
  // The cascade point and the last main window are static and would otherwise carry over from the
  // test before, so that a first window would not start from a known place.
  explicit OpeningDesktop(std::string_view config = "") : windows(config) {
    TerminalController::lastCascadePoint = {};
    TerminalController::lastMain.reset();
    BaseTerminalController::installUndoManager(&undo);
    Interaction::install(interaction);
  }
  // Runs before the members are destroyed, so the controllers let go of the undo manager while it
  // still exists.
  ~OpeningDesktop() { BaseTerminalController::installUndoManager(nullptr); }
  // The addresses of `undo` and `interaction` are handed out on construction, so the object must
  // stay where it is.
  OpeningDesktop(const OpeningDesktop&) = delete;
  OpeningDesktop& operator=(const OpeningDesktop&) = delete;

  // Each opening runs its presentation, and ends the undo manager's turn.
  Controller window() { return presented(TerminalController::newWindow(windows.app)); }
  Controller tab(const Controller& parent) { return presented(TerminalController::newTab(windows.app, parent->window())); }
  // The argument is evaluated before this body, so the opening has already queued its presentation
  // when the queue runs. A null controller from a refused tab passes through unchanged.
  Controller presented(Controller controller) {
    windows.queue.runUntilIdle();
    return controller;
  }
  // Dereferences both the controller and its view, so it must be given a controller that opened.
  FakeTerminalWindowView& view(const Controller& controller) const { return *windows.viewOf(*controller); }

  // Declared first and so destroyed last: the undo steps, which refer to controllers and the app,
  // go before the windows do.
  testing::TerminalWindows windows;
  ExpiringUndoManager undo;
  testing::ScriptedInteraction interaction;
};

// With y growing upwards, the top edge is the greatest y.
Point topLeft(const Rect& frame) { return {frame.minX(), frame.maxY()}; }

// A window without a group counts as one tab, the same as a group that holds it alone, so tests
// need not tell the two apart.
std::size_t tabsBeside(const PlatformWindow& window) {
  const TabGroup* const group = window.tabGroup();
  return group != nullptr ? group->windows().size() : 1;
}

// A fullscreen style whose state the test sets.
class StubFullscreenStyle final : public FullscreenStyle {
 public:
  // `tabs` decides both the mode and whether tabs are supported, so a style without tabs is always
  // a non-native one. Entering and leaving do nothing, and the state stays as constructed.
  StubFullscreenStyle(bool fullscreen, bool tabs) : fullscreen_(fullscreen), tabs_(tabs) {}
  std::weak_ptr<FullscreenDelegate> delegate() const override { return {}; }
  void setDelegate(std::weak_ptr<FullscreenDelegate>) override {}
  FullscreenMode fullscreenMode() const override { return tabs_ ? FullscreenMode::native : FullscreenMode::nonNative; }
  bool isFullscreen() const override { return fullscreen_; }
  bool supportsTabs() const override { return tabs_; }
  void enter() override {}
  void exit() override {}

 private:
  bool fullscreen_;
  bool tabs_;
};

TEST(TerminalControllerOpening, WithoutAWindowThereIsNoTabAndTheFirstWindowCascadesFromTheOrigin) {
  OpeningDesktop desktop;
  // There is no window to be a parent, not even a preferred one, so the call returns null; the
  // empty list of views shows that nothing was built and dropped again.
  EXPECT_EQ(TerminalController::newTab(desktop.windows.app), nullptr);
  EXPECT_TRUE(desktop.windows.views.empty());

  const Controller first = desktop.window();
  const FakeTerminalWindowView& view = desktop.view(first);
  // With a single controller the cascade starts from the zero point.
  EXPECT_EQ(view.cascadePoints, std::vector<Point>{Point{}});
  EXPECT_TRUE(view.visible);
  EXPECT_TRUE(view.key);
  EXPECT_GE(desktop.windows.desktop.activations, 1);
  const Point corner = topLeft(view.windowFrame);
  // The fake moves the next point 22 to the right and 22 down, which is minus in y.
  EXPECT_EQ(TerminalController::lastCascadePoint, (Point{corner.x + 22, corner.y - 22}));
}

TEST(TerminalControllerOpening, EachCascadedWindowStartsWhereTheLastOneLeftOff) {
  OpeningDesktop desktop;
  desktop.window();
  for (int window = 1; window < 4; ++window) {
    SCOPED_TRACE(window);
    // Copied before the next opening, which moves the shared point on.
    const Point from = TerminalController::lastCascadePoint;
    const FakeTerminalWindowView& view = desktop.view(desktop.window());
    EXPECT_EQ(view.cascadePoints, std::vector<Point>{from});
    // The window's top left corner, not its origin, is what sits on the cascade point.
    EXPECT_EQ(topLeft(view.windowFrame), from);
    EXPECT_EQ(TerminalController::lastCascadePoint, (Point{from.x + 22, from.y - 22}));
  }
}

TEST(TerminalControllerOpening, OnlyBothPositionKeysStopTheCascade) {
  struct Case {
    const char* config;
    bool cascades;
  };
  // One coordinate alone still cascades, since the other would be left open. With both given the
  // window is not moved at all, and the count is zero.
  const Case cases[] = {
      {"", true},
      {"window-position-x = 40\n", true},
      {"window-position-y = 40\n", true},
      {"window-position-x = 40\nwindow-position-y = 60\n", false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.config);
    OpeningDesktop desktop(row.config);
    desktop.window();
    const FakeTerminalWindowView& second = desktop.view(desktop.window());
    EXPECT_EQ(second.cascadePoints.size(), row.cascades ? 1U : 0U);
  }
}

TEST(TerminalControllerOpening, TheConfiguredPositionPlacesTheNewTabInItsGroup) {
  struct Case {
    const char* config;
    std::size_t tabs;
    std::size_t parent;
    std::size_t newIndex;
  };
  // The index is counted after insertion. With three tabs and the parent at index 1, "current"
  // gives 2 and "end" gives 3; an empty configuration behaves like "current". With one tab, or
  // with the last tab as parent, both places are the same.
  const Case cases[] = {
      {"", 1, 0, 1},
      {"window-new-tab-position = end\n", 1, 0, 1},
      {"", 2, 0, 1},
      {"window-new-tab-position = current\n", 2, 0, 1},
      {"window-new-tab-position = end\n", 2, 0, 2},
      {"window-new-tab-position = current\n", 3, 1, 2},
      {"window-new-tab-position = end\n", 3, 0, 3},
      {"window-new-tab-position = end\n", 3, 1, 3},
      {"", 3, 2, 3},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::Message() << row.config << row.tabs << " tabs, parent " << row.parent);
    OpeningDesktop desktop(row.config);
    std::vector<Controller> group;
    for (std::size_t tab = 0; tab < row.tabs; ++tab) {
      group.push_back(desktop.windows.open());
      if (tab > 0) {
        // Each window goes above the one before it, so indexes in `group` are also indexes in the
        // tab group and `row.parent` can be used for both.
        ASSERT_TRUE(desktop.view(group[tab - 1]).addTabbedWindow(desktop.view(group[tab]), TabOrdering::above));
      }
    }
    const Controller added = desktop.tab(group[row.parent]);
    ASSERT_NE(added, nullptr);
    const TabGroup* const tabs = desktop.view(added).tabGroup();
    ASSERT_NE(tabs, nullptr);
    // The tab must join the existing group; a new group of the right size would pass the checks on
    // size and index.
    EXPECT_EQ(tabs, desktop.view(group[0]).tabGroup());
    EXPECT_EQ(tabs->windows().size(), row.tabs + 1);
    EXPECT_EQ(tabs->index(desktop.view(added).id()), row.newIndex);
    EXPECT_TRUE(desktop.view(added).cascadePoints.empty()) << "a tab is not cascaded";
  }
}

TEST(TerminalControllerOpening, AWindowThatDisallowsTabsOpensCascadedOnItsOwn) {
  OpeningDesktop desktop;
  const Controller parent = desktop.window();
  // Set after the parent is open, so that the parent still allows tabs and the refusal comes from
  // the new window alone.
  desktop.windows.prepare = [](FakeTerminalWindowView& view) { view.tabbing = TabbingMode::disallowed; };
  const Point from = TerminalController::lastCascadePoint;
  const Controller alone = desktop.tab(parent);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(tabsBeside(desktop.view(alone)), 1U);
  EXPECT_EQ(tabsBeside(desktop.view(parent)), 1U);
  // It starts at the point where the parent's cascade left off, as any further window would.
  EXPECT_EQ(desktop.view(alone).cascadePoints, std::vector<Point>{from});
  EXPECT_TRUE(desktop.view(alone).visible);
}

TEST(TerminalControllerOpening, AMinimisedParentComesBackForItsNewTab) {
  OpeningDesktop desktop;
  const Controller parent = desktop.window();
  desktop.view(parent).miniaturized = true;
  const Controller added = desktop.tab(parent);
  ASSERT_NE(added, nullptr);
  // Counted as well as read from the flag, which shows that the parent was brought back by the
  // call, and once.
  EXPECT_EQ(desktop.view(parent).deminiaturizes, 1);
  EXPECT_FALSE(desktop.view(parent).miniaturized);
  EXPECT_EQ(tabsBeside(desktop.view(parent)), 2U);
}

TEST(TerminalControllerOpening, OnlyAFullscreenWithoutTabsRefusesANewTabAndSaysWhy) {
  struct Case {
    const char* name;
    std::shared_ptr<FullscreenStyle> style;
    bool opens;
  };
  // Only the last row is in fullscreen and without tabs at the same time; the two before it have
  // one half of the condition each.
  const Case cases[] = {
      {"no style", nullptr, true},
      {"native fullscreen", std::make_shared<StubFullscreenStyle>(true, true), true},
      {"non-native, not fullscreen", std::make_shared<StubFullscreenStyle>(false, false), true},
      {"non-native fullscreen", std::make_shared<StubFullscreenStyle>(true, false), false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    OpeningDesktop desktop;
    const Controller parent = desktop.window();
    // Set after the parent's opening, so that the opening itself does not depend on the style.
    parent->fullscreenStyle = row.style;
    const std::size_t made = desktop.windows.views.size();
    const Controller added = desktop.tab(parent);
    EXPECT_EQ(added != nullptr, row.opens);
    // A refusal comes before anything is created, so the number of views must not grow.
    EXPECT_EQ(desktop.windows.views.size(), made + (row.opens ? 1 : 0));
    if (row.opens) {
      EXPECT_TRUE(desktop.interaction.asked().empty());
      continue;
    }
    // The message is put by a task the refusal starts without waiting; it has been asked by now
    // because the helper ran the queue.
    ASSERT_EQ(desktop.interaction.asked().size(), 1U);
    const ScriptedInteraction::Question& asked = desktop.interaction.asked()[0];
    EXPECT_EQ(asked.kind, ScriptedInteraction::Kind::warning);
    EXPECT_EQ(asked.sheetOn, parent->window()->id()) << "a sheet of the window asked for the tab";
    EXPECT_EQ(asked.message, "Cannot Create New Tab");
    EXPECT_EQ(asked.informative,
              "New tabs are unsupported while in non-native fullscreen. Exit fullscreen and try again.");
  }
}

TEST(TerminalControllerOpening, NoStepIsRegisteredWithoutATimeoutOrWhileRegistrationIsOff) {
  struct Case {
    const char* config;
    bool disabled;
    bool registers;
  };
  const Case cases[] = {
      {"", false, true},
      {"undo-timeout = 0\n", false, false},
      {"", true, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::Message() << row.config << (row.disabled ? "disabled" : ""));
    OpeningDesktop desktop(row.config);
    // Turned off before the first opening, so that neither the window nor the tab leaves a step.
    if (row.disabled) desktop.undo.disableUndoRegistration();
    const Controller parent = desktop.window();
    EXPECT_EQ(desktop.undo.undoActionName(), row.registers ? "New Window" : "");
    // The tab opens in each row: the missing step must not stop the opening.
    ASSERT_NE(desktop.tab(parent), nullptr);
    EXPECT_EQ(desktop.undo.undoActionName(), row.registers ? "New Tab" : "");
    EXPECT_EQ(desktop.undo.canUndo(), row.registers);
  }
}

TEST(TerminalControllerOpening, UndoingANewWindowClosesItOnTheNextTurnAndRedoOpensAnother) {
  // No pane asks before the undo closes it.
  OpeningDesktop desktop("confirm-close-surface = false");
  // The controller is a temporary here. The fake view stays readable after the window closes,
  // which the close counts below rely on.
  const FakeTerminalWindowView& view = desktop.view(desktop.window());
  desktop.undo.undo();
  EXPECT_EQ(view.closes, 0) << "the close waits for the next turn";
  desktop.windows.queue.runUntilIdle();
  EXPECT_EQ(view.closes, 1);
  EXPECT_FALSE(desktop.undo.canUndo()) << "the close registered a step of its own";
  EXPECT_EQ(desktop.undo.redoActionName(), "New Window");
  desktop.undo.redo();
  desktop.windows.queue.runUntilIdle();
  // One controller in the list means that the undone window is gone and the redo opened a single
  // new one.
  EXPECT_EQ(TerminalController::all().size(), 1U);
  // The reopened window registered its own opening, so the step can be undone again.
  EXPECT_EQ(desktop.undo.undoActionName(), "New Window");
}

TEST(TerminalControllerOpening, RedoingAnUndoneTabReopensItBesideItsParentOrElseAsAWindow) {
  struct Case {
    const char* name;
    // Changes the parent between the undo and the redo, which is when a remembered parent can
    // become unusable.
    void (*disable)(const Controller&, FakeTerminalWindowView&);
    bool inGroup;
  };
  const Case cases[] = {
      {"the parent takes tabs", [](const Controller&, FakeTerminalWindowView&) {}, true},
      {"the parent went fullscreen without tabs",
       [](const Controller& parent, FakeTerminalWindowView&) {
         parent->fullscreenStyle = std::make_shared<StubFullscreenStyle>(true, false);
       },
       false},
      {"the parent closed", [](const Controller&, FakeTerminalWindowView& view) { view.close(); }, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    OpeningDesktop desktop("confirm-close-surface = false");
    // Another window that would take the tab, were the parent forgotten.
    const Controller bystander = desktop.window();
    const Controller parent = desktop.window();
    FakeTerminalWindowView& parent_view = desktop.view(parent);
    const Controller added = desktop.tab(parent);
    ASSERT_NE(added, nullptr);
    const FakeTerminalWindowView& added_view = desktop.view(added);
    EXPECT_EQ(desktop.undo.undoActionName(), "New Tab");

    desktop.undo.undo();
    desktop.windows.queue.runUntilIdle();
    EXPECT_EQ(added_view.closes, 1);
    // The undo closed the tab and left its parent open and alone.
    EXPECT_EQ(tabsBeside(parent_view), 1U);
    EXPECT_EQ(desktop.undo.undoActionName(), "New Window") << "the close registered a step of its own";
    EXPECT_EQ(desktop.undo.redoActionName(), "New Tab");

    row.disable(parent, parent_view);
    // Counted after the parent was changed. The redo must add exactly one view, so an attempt at a
    // tab that fails must not leave a second window beside the fallback.
    const std::size_t made = desktop.windows.views.size();
    desktop.undo.redo();
    desktop.windows.queue.runUntilIdle();
    ASSERT_EQ(desktop.windows.views.size(), made + 1);
    // The views are kept in the order made, so the last one is the reopened one.
    const FakeTerminalWindowView& reopened = *desktop.windows.views.back();
    EXPECT_TRUE(reopened.visible);
    const TabGroup* const group = reopened.tabGroup();
    // The null check is needed: two windows without groups would compare equal and pass for tabs
    // of one group.
    EXPECT_EQ(group != nullptr && group == parent_view.tabGroup(), row.inGroup);
    EXPECT_EQ(tabsBeside(reopened), row.inGroup ? 2U : 1U);
  }
}

TEST(TerminalControllerOpening, AWindowAroundPanesTakesTheirSizeAndItsGivenCorner) {
  struct Case {
    const char* name;
    SplitDirection direction;
    std::optional<Point> corner;
    Size content;
    // None: cascaded.
    std::optional<Point> placed;
  };
  // Both panes are 400 by 300, so side by side they need 800 by 300 and stacked 400 by 600. The
  // corner at 5000, 5000 is pulled back until the window fits: from x 1040, the 400 of its width
  // end at 1440.
  const Case cases[] = {
      {"side by side", SplitDirection::horizontal, std::nullopt, {800, 300}, std::nullopt},
      {"stacked", SplitDirection::vertical, std::nullopt, {400, 600}, std::nullopt},
      {"at a corner", SplitDirection::horizontal, Point{100, 800}, {800, 300}, Point{100, 800}},
      {"at a corner off the screen", SplitDirection::vertical, Point{5000, 5000}, {400, 600}, Point{1040, 870}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    OpeningDesktop desktop;
    const std::shared_ptr<SurfaceViewModel> one = desktop.windows.pane();
    const std::shared_ptr<SurfaceViewModel> two = desktop.windows.pane();
    // The window's size comes from these frame sizes, so they are set before the tree is handed
    // over.
    one->frameSize = two->frameSize = {400, 300};
    SurfaceTree tree(SurfaceTree::Node::makeSplit(row.direction, 0.5, SurfaceTree::Node::makeLeaf(one),
                                                  SurfaceTree::Node::makeLeaf(two)),
                     nullptr);
    const Controller window =
        desktop.presented(TerminalController::newWindowWithTree(desktop.windows.app, tree, row.corner, true));
    const FakeTerminalWindowView& view = desktop.view(window);
    EXPECT_EQ(view.contentArea, row.content);
    // A given corner replaces the cascade, so exactly one of the two places the window.
    EXPECT_EQ(view.cascadePoints.size(), row.placed ? 0U : 1U);
    if (row.placed) {
      EXPECT_EQ(topLeft(view.windowFrame), *row.placed);
    }
    EXPECT_EQ(desktop.undo.undoActionName(), "New Window");
  }
}

TEST(TerminalControllerOpening, TheTabActionsAskTheFocusedPanesCoreOnlyWhenItHasOne) {
  struct Case {
    const char* selector;
    bool core;
  };
  // Both selectors must behave alike, with a core surface and without.
  const Case cases[] = {{"newTab:", true}, {"newWindowForTab:", true}, {"newTab:", false}, {"newWindowForTab:", false}};
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::Message() << row.selector << (row.core ? " with" : " without") << " a core surface");
    OpeningDesktop desktop;
    const Controller window = desktop.window();
    const std::shared_ptr<SurfaceViewModel> focused = window->focusedSurface();
    ASSERT_NE(focused, nullptr);
    // Shows that the pane has a core surface to begin with, so the rows without one really test
    // its removal.
    ASSERT_NE(focused->surface(), nullptr);
    // Without its model the pane keeps the focus but has no core surface to ask.
    if (!row.core) focused->surfaceModel = nullptr;
    // Created after the window has opened, so nothing posted during the opening is counted.
    testing::NotificationRecorder posted({Notifications::newTab});
    // The action counts as performed in both cases; whether the core was asked shows in the posted
    // notices alone.
    EXPECT_TRUE(ControllerActions::perform(*window, row.selector));
    desktop.windows.queue.runUntilIdle();
    ASSERT_EQ(posted.posted().size(), row.core ? 1U : 0U);
    if (row.core) {
      // The notice must come from the focused pane itself, since the sender tells a listener which
      // pane the tab was asked from.
      EXPECT_EQ(posted.posted()[0].sender, focused.get());
    }
  }
}

}  // namespace
}  // namespace vorlix
