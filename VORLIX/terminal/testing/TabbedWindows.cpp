/*
 * Opens `count` terminal windows and joins them into one strip, each added after the one before
 * it. At least one tab is needed, since the first is used unconditionally at the end.
 */
#include "terminal/testing/TabbedWindows.h"

#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix::testing {

TabbedWindows::TabbedWindows(std::size_t count) {
  Interaction::install(interaction);
  for (std::size_t index = 0; index < count; ++index) {
    std::shared_ptr<SurfaceViewModel> pane = makeShellPane(*windows.app);
    // Idle: no process asks before its tab closes.
    pane->surfaceModel = nullptr;
    tabs.push_back(windows.open(std::nullopt, SurfaceTree(pane)));
    view(index).orderFront();
    if (index > 0) view(index - 1).addTabbedWindow(view(index), TabOrdering::above);
  }
  // Each pass brought its own window to the front, so the first is raised again.
  view(0).orderFront();
  view(0).key = true;
  settle();
}

}  // namespace vorlix::testing
