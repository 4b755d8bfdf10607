#pragma once

// What a window publishes of its focused pane: the pane, its working
// directory and its cell size, and the window's last focused pane. The
// panes are held weakly. Also which of its panes is being dragged, for the
// split view's drop zones. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "base/Published.h"
#include "base/UUID.h"
#include "bridge/SurfaceGeometry.h"

namespace vorlix {

class SurfaceViewModel;

// A weak reference that compares by the object it names.
struct WeakSurface {
  std::weak_ptr<SurfaceViewModel> surface;

  std::shared_ptr<SurfaceViewModel> lock() const { return surface.lock(); }
  friend bool operator==(const WeakSurface& a, const WeakSurface& b) {
    return !a.surface.owner_before(b.surface) && !b.surface.owner_before(a.surface);
  }
};

struct FocusedSurface {
  Published<WeakSurface> focused;
  Published<std::optional<std::string>> focusedPwd;
  Published<std::optional<Size>> focusedCellSize;
  Published<WeakSurface> lastFocused;
  // The dragged pane's identifier while its drag runs.
  Published<std::optional<UUID>> draggingSurfaceKey;
};

}  // namespace vorlix
