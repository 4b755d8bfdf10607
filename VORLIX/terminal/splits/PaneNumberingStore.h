#pragma once

// The numbers of the panes of a window's tab group, counted from 1 across
// its tabs in tab order and, within a tab, in leaf order. The pane badges
// and the window's pane labels read them. Numbers are computed on the
// first lookup after a change and kept until the next: every window,
// focus or tree change empties the cache on a later main-queue turn, so
// that the code that posted the change has returned first. Main thread.

#include <map>
#include <memory>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/Published.h"
#include "base/WindowId.h"

namespace vorlix {

class PlatformWindow;
class SurfaceViewModel;

class PaneNumberingStore {
 public:
  // Each pane by identity.
  using Numbering = std::map<const SurfaceViewModel*, int>;

  // Made on first use.
  static PaneNumberingStore& shared();

  PaneNumberingStore();
  ~PaneNumberingStore();
  PaneNumberingStore(const PaneNumberingStore&) = delete;
  PaneNumberingStore& operator=(const PaneNumberingStore&) = delete;

  // Goes up by one at every invalidation; observers redraw.
  Published<int> generation{0};

  // The numbering of `window`'s tab group, computed when not cached.
  const Numbering& numbers(const PlatformWindow& window);
  // Empties the cache and moves `generation` on.
  void invalidate();

  // The windows of the group in tab order (the window alone without one);
  // a window without a terminal controller takes no numbers, and a pane
  // met twice keeps the later one.
  static Numbering computeNumbers(const PlatformWindow& window);

 private:
  // By the group's first window.
  std::map<WindowId, Numbering> cache_;
  std::vector<ObserverToken> observers_;
  // Lets the deferred invalidations tell that the store went.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace vorlix
