#pragma once

// What a feature hangs on one pane: made when a sync first lists the pane,
// refreshed at every sync that lists it again, and torn down once, just
// before the sync that no longer lists it drops it. Main thread.

namespace vorlix {

class PerSurfaceController {
 public:
  virtual ~PerSurfaceController() = default;

  // Releases everything the controller installed: observers, timers, its pill.
  virtual void teardown() = 0;
  virtual void refresh() = 0;
};

}  // namespace vorlix
