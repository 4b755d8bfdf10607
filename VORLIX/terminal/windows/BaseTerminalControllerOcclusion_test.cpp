/*
 * Hides windows and tabs on a fake desktop, advances the queue's clock, and reads from the
 * captured log whether scrollback was reclaimed. The panes run a real core with a large scrollback
 * limit, so the released bytes come from actual output. A reclaim that releases something writes
 * one line under "ScrollbackPrune", and the tests count those lines and check their endings.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/testing/LogCapture.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using testing::FakeTerminalWindowView;
using testing::LogCapture;
using testing::TerminalWindows;

// A scrollback large enough for the core to give some of it back.
constexpr std::string_view roomy_scrollback = "scrollback-limit = 400000000\n";

// The members' order matters: the log is declared before the windows, so it captures from before
// they are built until after they are gone.
class OcclusionDesktop {
 public:
  OcclusionDesktop() : windows(roomy_scrollback) {}

  // A pane whose scrollback outgrew what a pane keeps when hidden.
  std::shared_ptr<SurfaceViewModel> fullPane() {
    SurfaceConfiguration configuration;
    // Prints 200000 lines to fill the scrollback, then a marker to wait for, and then sleeps so
    // that the process stays alive during the test.
    configuration.command = "/bin/sh -c 'seq 1 200000; echo filled; exec sleep 600'";
    std::shared_ptr<SurfaceViewModel> pane = SurfaceViewModel::create(*windows.app, configuration);
    const bool filled = windows.queue.runUntil(
        [&] { return testing::viewportText(pane->surface()).find("filled") != std::string::npos; }, 30s);
    // An EXPECT and not an ASSERT, since a fatal assertion cannot be used in a function that
    // returns a value. The viewport's text is shown on failure.
    EXPECT_TRUE(filled) << testing::viewportText(pane->surface());
    return pane;
  }

  // Two tabs of one window, the first selected; the second's panes are
  // `tree`.
  std::shared_ptr<TerminalController> backgroundTab(SurfaceTree tree) {
    // Kept in a member so the selected tab's controller lives on after this returns; without a
    // second tab, the other would not be a background one.
    front = windows.open();
    const auto back = windows.open(std::nullopt, std::move(tree));
    view(*front).addTabbedWindow(view(*back), TabOrdering::above);
    view(*front).orderFront();
    windows.queue.runUntilIdle();
    hide(*back);
    return back;
  }

  // Setting the field on the fake view is not enough here; the controller is told of the change by
  // a direct call.
  void hide(BaseTerminalController& controller) {
    view(controller).occlusionVisible = false;
    controller.windowDidChangeOcclusionState();
  }

  FakeTerminalWindowView& view(const BaseTerminalController& controller) const { return *windows.viewOf(controller); }

  // Filters by category, so other messages in the log do not affect the counts.
  std::vector<std::string> reclaims() const {
    std::vector<std::string> lines;
    for (const testing::LogEntry& entry : log.entries()) {
      if (entry.category == "ScrollbackPrune") lines.push_back(entry.message);
    }
    return lines;
  }

  LogCapture log;
  TerminalWindows windows;
  std::shared_ptr<TerminalController> front;
};

TEST(BaseTerminalControllerOcclusion, ACoveredLoneWindowHidesItsPanesButNeverReclaims) {
  OcclusionDesktop desktop;
  const auto lone = desktop.windows.open(std::nullopt, SurfaceTree(desktop.fullPane()));
  desktop.hide(*lone);
  EXPECT_FALSE(lone->isFrontTab.get());
  // A lone window is no background tab, so nothing is scheduled, even though its pane is full
  // enough to reclaim from.
  EXPECT_FALSE(lone->pendingScrollbackPrune);
  // Well past the ten-minute delay, to show that no prune comes later either.
  desktop.windows.queue.advance(700s);
  EXPECT_TRUE(desktop.reclaims().empty());

  desktop.view(*lone).occlusionVisible = true;
  lone->windowDidChangeOcclusionState();
  EXPECT_TRUE(lone->isFrontTab.get());
}

TEST(BaseTerminalControllerOcclusion, ABackgroundTabReclaimsAfterTenMinutesUnlessSelectedFirst) {
  struct Case {
    const char* name;
    // When the tab is selected again, if it is.
    std::optional<std::chrono::seconds> selectedAt;
    bool reclaims;
  };
  const Case cases[] = {
      {"left behind", std::nullopt, true},
      {"selected a second early", 599s, false},
  };
  for (const Case& test : cases) {
    OcclusionDesktop desktop;
    const auto back = desktop.backgroundTab(SurfaceTree(desktop.fullPane()));
    ASSERT_TRUE(back->isBackgroundTab()) << test.name;
    EXPECT_FALSE(back->isFrontTab.get()) << test.name;
    if (test.selectedAt) {
      // At 599 s the prune is still waiting; selecting the tab cancels it, so the further 601 s
      // bring none.
      desktop.windows.queue.advance(*test.selectedAt);
      desktop.view(*back).orderFront();
      desktop.view(*back).occlusionVisible = true;
      back->windowDidChangeOcclusionState();
      EXPECT_TRUE(back->isFrontTab.get()) << test.name;
    }
    desktop.windows.queue.advance(601s);
    const std::vector<std::string> lines = desktop.reclaims();
    ASSERT_EQ(lines.size(), test.reclaims ? 1u : 0u) << test.name;
    if (test.reclaims) {
      // The byte count varies with the core, so only the ending with the number of surfaces is
      // compared.
      EXPECT_TRUE(lines.front().ends_with(" bytes across 1 surface(s)")) << lines.front();
    }
    EXPECT_FALSE(back->pendingScrollbackPrune) << test.name;
  }
}

TEST(BaseTerminalControllerOcclusion, APaneWithoutItsSurfaceIsNeitherAskedNorCounted) {
  OcclusionDesktop desktop;
  std::shared_ptr<SurfaceViewModel> gone = desktop.windows.pane();
  // The pane stays in the tree but loses its surface, so of the two panes just the full one may be
  // counted.
  gone->surfaceModel = nullptr;
  SurfaceTree tree(SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5,
                                                SurfaceTree::Node::makeLeaf(desktop.fullPane()),
                                                SurfaceTree::Node::makeLeaf(gone)),
                   nullptr);
  const auto back = desktop.backgroundTab(std::move(tree));
  desktop.windows.queue.advance(600s);
  const std::vector<std::string> lines = desktop.reclaims();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines.front().starts_with("reclaimed ")) << lines.front();
  EXPECT_TRUE(lines.front().ends_with(" bytes across 1 surface(s)")) << lines.front();
}

TEST(BaseTerminalControllerOcclusion, NothingGivenBackOrAClosedTabLogsNothing) {
  struct Case {
    const char* name;
    bool full;
    bool closesFirst;
  };
  // The first case lets the prune run on a nearly empty pane, where zero released bytes write no
  // line. The second has plenty to release but closes before the prune is due.
  for (const Case& test : {Case{"nothing to give back", false, false}, Case{"closed at 300 s", true, true}}) {
    OcclusionDesktop desktop;
    const auto back = desktop.backgroundTab(SurfaceTree(test.full ? desktop.fullPane() : desktop.windows.pane()));
    // Shows that a prune was really waiting, so the empty log below cannot come from one that was
    // never scheduled.
    ASSERT_TRUE(back->pendingScrollbackPrune) << test.name;
    desktop.windows.queue.advance(300s);
    if (test.closesFirst) desktop.view(*back).close();
    // 300 s and 400 s make 700 s in all, past the delay, so the prune of the tab left open has run
    // by now.
    desktop.windows.queue.advance(400s);
    EXPECT_TRUE(desktop.reclaims().empty()) << test.name;
    // The pending id is gone either way: cleared by the run in the first case and by closing in
    // the second.
    EXPECT_FALSE(back->pendingScrollbackPrune) << test.name;
  }
}

}  // namespace
}  // namespace vorlix
