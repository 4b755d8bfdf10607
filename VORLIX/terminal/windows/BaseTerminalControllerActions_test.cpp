/*
 * Runs menu selectors through ControllerActions::perform on windows made by TerminalWindows, then
 * checks what reached the core, the log, the surface tree or the showing flags. One table pairs
 * selectors with the request each should cause; it is run once with the second of two panes
 * focused and once with no focus. Tests that declare a RecordedSurfaceRequests read the requests
 * from it, while the others judge by the controller's state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/testing/LogCapture.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/RecordedSurfaceRequests.h"
#include "terminal/testing/CountingFocusPort.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using testing::RecordedSurfaceRequests;
using testing::TerminalWindows;

// What each action asks of the focused pane's core surface.
struct CoreRow {
  const char* action;
  // The recorded call as text, name first and then its arguments: "splitResize 0 10" is direction
  // 0 with the divider step of 10.
  const char* request;
};
// Selectors such as closeWindow: and the toggles are left out, because each row must produce
// exactly one core request. The rows from find: on pass through the pane's own action and still
// end as bindings.
constexpr CoreRow coreRows[] = {
    {"close:", "requestClose"},
    {"splitRight:", "split 0"},
    {"splitDown:", "split 1"},
    {"splitLeft:", "split 2"},
    {"splitUp:", "split 3"},
    {"splitZoom:", "binding toggle_split_zoom"},
    {"splitMoveFocusPrevious:", "splitFocus 0"},
    {"splitMoveFocusNext:", "splitFocus 1"},
    {"splitMoveFocusAbove:", "splitFocus 2"},
    {"splitMoveFocusLeft:", "splitFocus 3"},
    {"splitMoveFocusBelow:", "splitFocus 4"},
    {"splitMoveFocusRight:", "splitFocus 5"},
    {"equalizeSplits:", "splitEqualize"},
    {"moveSplitDividerUp:", "splitResize 0 10"},
    {"moveSplitDividerDown:", "splitResize 1 10"},
    {"moveSplitDividerLeft:", "splitResize 2 10"},
    {"moveSplitDividerRight:", "splitResize 3 10"},
    {"increaseFontSize:", "binding increase_font_size:1"},
    {"decreaseFontSize:", "binding decrease_font_size:1"},
    {"resetFontSize:", "binding reset_font_size"},
    {"resetTerminal:", "binding reset"},
    {"find:", "binding start_search"},
    {"selectionForFind:", "binding search_selection"},
    {"scrollToSelection:", "binding scroll_to_selection"},
    {"findNext:", "binding navigate_search:next"},
    {"findPrevious:", "binding navigate_search:previous"},
    {"findHide:", "binding end_search"},
};

// Each leaf gets its own pane() call, so the panes differ and surfaceAt(1) names the second.
SurfaceTree twoPanes(const TerminalWindows& windows) {
  return SurfaceTree(SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5,
                                                  SurfaceTree::Node::makeLeaf(windows.pane()),
                                                  SurfaceTree::Node::makeLeaf(windows.pane())),
                     nullptr);
}

TEST(ControllerMenuActions, EachAsksTheFocusedPanesCoreSurface) {
  TerminalWindows windows;
  const auto controller = windows.open(std::nullopt, twoPanes(windows));
  const std::shared_ptr<SurfaceViewModel> second = controller->surfaceTree.get().surfaceAt(1);
  // Focus goes to the second pane so that a request sent to the first would fail the surface
  // comparison below.
  controller->focusedSurfaceDidChange(second);
  RecordedSurfaceRequests core;
  for (const CoreRow& row : coreRows) {
    SCOPED_TRACE(row.action);
    // Emptied for each row, so the comparison sees this row's requests alone and an extra one
    // fails it.
    core.requests.clear();
    EXPECT_TRUE(ControllerActions::perform(*controller, row.action));
    // An assertion that stops the test, since front() below must not be called on an empty list.
    ASSERT_EQ(core.lines(), std::vector<std::string>{row.request});
    EXPECT_EQ(core.requests.front().surface, second->surface());
  }
}

TEST(ControllerMenuActions, WithoutAFocusedPaneNothingHappens) {
  TerminalWindows windows;
  const auto controller = windows.open(std::nullopt, twoPanes(windows));
  // The test rests on a window opened with a given tree having no focused pane, so that is checked
  // first.
  ASSERT_EQ(controller->focusedSurface(), nullptr);
  const SurfaceTree before = controller->surfaceTree.get();
  RecordedSurfaceRequests core;
  for (const CoreRow& row : coreRows) {
    SCOPED_TRACE(row.action);
    // Still true: the selector is in the table, though its entry finds no pane to act on.
    EXPECT_TRUE(ControllerActions::perform(*controller, row.action));
  }
  // Queued work runs before the checks, so a change that arrives late is caught too.
  windows.queue.runUntilIdle();
  EXPECT_TRUE(core.requests.empty());
  EXPECT_EQ(controller->surfaceTree.get(), before);
  EXPECT_EQ(windows.viewOf(*controller)->closes, 0);
}

TEST(ControllerMenuActions, ARefusedBindingIsLogged) {
  TerminalWindows windows;
  const auto controller = windows.open();
  RecordedSurfaceRequests core;
  // Makes the binding come back refused, the case that binding() logs. The action itself still
  // counts as performed.
  core.accepts = false;
  const testing::LogCapture log;
  EXPECT_TRUE(ControllerActions::perform(*controller, "increaseFontSize:"));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"error (nimbrel): action failed action=increase_font_size:1"});
}

// Through the core: it reports the zoom of the window's only pane, which
// the window leaves alone.
TEST(ControllerMenuActions, ZoomingALonePaneChangesNothing) {
  TerminalWindows windows;
  const auto controller = windows.open();
  const SurfaceTree before = controller->surfaceTree.get();
  EXPECT_TRUE(ControllerActions::perform(*controller, "splitZoom:"));
  windows.queue.runUntilIdle();
  EXPECT_EQ(controller->surfaceTree.get(), before);
  EXPECT_EQ(controller->surfaceTree.get().zoomed(), nullptr);
}

TEST(ControllerMenuActions, ThePaletteAndTheSwitcherAreNeverOpenTogether) {
  TerminalWindows windows;
  const auto controller = windows.open();
  // Counts how often focus is given up. Opening adds one and closing adds none, so the totals
  // below read 1, 1 and then 3.
  auto port = std::make_shared<testing::CountingFocusPort>();
  controller->focusedSurface()->focusPort = port;
  TerminalViewModel& model = *controller;

  // Opening chooses the context; closing keeps it.
  model.commandPaletteContext.set({CommandPaletteContext::Kind::agent});
  ASSERT_TRUE(ControllerActions::perform(*controller, "toggleCommandPalette:"));
  EXPECT_TRUE(model.commandPaletteIsShowing.get());
  // The context was set to agent beforehand, so finding terminal shows that opening replaced it.
  EXPECT_EQ(model.commandPaletteContext.get().kind, CommandPaletteContext::Kind::terminal);
  EXPECT_EQ(port->resigned, 1);
  ASSERT_TRUE(ControllerActions::perform(*controller, "toggleCommandPalette:"));
  EXPECT_FALSE(model.commandPaletteIsShowing.get());
  EXPECT_EQ(model.commandPaletteContext.get().kind, CommandPaletteContext::Kind::terminal);
  EXPECT_EQ(port->resigned, 1);

  ASSERT_TRUE(ControllerActions::perform(*controller, "toggleCommandPalette:"));
  // The palette is open at this point, so this covers switching straight over. Two openings since
  // the last count take it from 1 to 3.
  ASSERT_TRUE(ControllerActions::perform(*controller, "toggleQuickSwitcher:"));
  EXPECT_TRUE(model.quickSwitcherIsShowing.get());
  EXPECT_FALSE(model.commandPaletteIsShowing.get());
  EXPECT_EQ(port->resigned, 3);
  ASSERT_TRUE(ControllerActions::perform(*controller, "toggleCommandPalette:"));
  EXPECT_FALSE(model.quickSwitcherIsShowing.get());
  EXPECT_TRUE(model.commandPaletteIsShowing.get());
}

TEST(ControllerMenuActions, EndingASearchNeedsAnOpenOne) {
  TerminalWindows windows;
  const auto controller = windows.open();
  MenuItem hide{.action = "findHide:"};
  EXPECT_FALSE(controller->validateMenuItem(hide));
  // A fresh state is enough, as validateMenuItem only tests the pointer for null.
  controller->focusedSurface()->searchState.set(std::make_shared<SearchState>());
  EXPECT_TRUE(controller->validateMenuItem(hide));
  MenuItem find{.action = "find:"};
  EXPECT_TRUE(controller->validateMenuItem(find));

  // No pane has focus in this window, so the answer is false before any search state is read.
  const auto unfocused = windows.open(std::nullopt, twoPanes(windows));
  EXPECT_FALSE(unfocused->validateMenuItem(hide));
}

}  // namespace
}  // namespace vorlix
