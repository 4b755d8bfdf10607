/*
 * Checks how often a new pane's terminal is read before its runtime exists, using a fake shell and
 * a queue whose time the test moves by hand. Each case sets at which read the shell answers and
 * expects that many reads, or the full number of asks when it answers too late.
 */
#include "terminal/runtime/PaneRuntimeFollowing.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "bridge/PaneHooks.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/runtime/TabRuntimeRegistry.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;

// The terminal of every pane, whose shell takes it at the `takenAt`th read.
struct LateShell {
  std::int32_t read() { return ++reads >= takenAt ? 4242 : 0; }

  int takenAt;
  std::atomic<int> reads = 0;
};

TEST(PaneRuntimeFollowing, APaneIsAskedForUntilItsShellHoldsTheTerminal) {
  const struct {
    const char* name;
    int takenAt;
    bool made;
    int reads;
  } cases[] = {{"at once", 1, true, 1},
               {"at the fourth ask", 4, true, 4},
               {"never", 1000, false, paneRuntimeAsks}};
  for (const auto& c : cases) {
    testing::TerminalWindows windows;
    LateShell shell{.takenAt = c.takenAt};
    TabRuntimeRegistry registry{{.foregroundGroup = [&shell](nimbrel_surface_t) { return shell.read(); }}};
    // Declared after the registry, so the connections are destroyed before the registry their
    // callbacks refer to.
    const std::vector<Connection> following = followPaneRuntimes(PaneHooks::shared(), registry);
    const std::shared_ptr<SurfaceViewModel> pane = windows.pane();
    // Making the pane only posts the first ask, so nothing is read until the queue runs.
    EXPECT_EQ(shell.reads, 0) << c.name;
    windows.queue.runUntilIdle();
    // Short of the registry's first tick, which reads again.
    windows.queue.advance(paneRuntimeAskInterval * (std::min(c.takenAt, paneRuntimeAsks) - 1));
    EXPECT_EQ(registry.existingRuntime(*pane) != nullptr, c.made) << c.name;
    EXPECT_EQ(shell.reads, c.reads) << c.name;
    if (!c.made) {
      // Ten seconds is fifty more intervals, and a chain that has run out must add no read in
      // them.
      windows.queue.advance(10s);
      EXPECT_EQ(shell.reads, c.reads) << c.name;
    }
  }
}

}  // namespace
}  // namespace vorlix
