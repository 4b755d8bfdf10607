#pragma once

// What a window's commands ask of a pane's core surface: to close, to split,
// to move the focus or a divider between splits, to even the splits out,
// and binding actions given as text. The core answers each through its
// runtime actions. The installed requests are the core's own; tests install
// a recording one in their place. Main thread.

#include <nimbrel/nimbrel.h>

#include <cstdint>
#include <string_view>

namespace vorlix {

class CoreSurfaceRequests {
 public:
  virtual ~CoreSurfaceRequests() = default;

  virtual void requestClose(nimbrel_surface_t surface) = 0;
  // `direction`: 0 right, 1 down, 2 left, 3 up.
  virtual void split(nimbrel_surface_t surface, std::int32_t direction) = 0;
  // `direction`: 0 previous, 1 next, 2 up, 3 left, 4 down, 5 right.
  virtual void splitFocus(nimbrel_surface_t surface, std::int32_t direction) = 0;
  // `direction`: 0 up, 1 down, 2 left, 3 right; `amount` in points.
  virtual void splitResize(nimbrel_surface_t surface, std::int32_t direction, std::uint16_t amount) = 0;
  virtual void splitEqualize(nimbrel_surface_t surface) = 0;
  // True when the core parsed the action and performed it.
  virtual bool bindingAction(nimbrel_surface_t surface, std::string_view action) = 0;

  // The core's own until another is installed.
  static CoreSurfaceRequests& installed();
  // None puts the core's own back. The caller keeps it alive while
  // installed.
  static void install(CoreSurfaceRequests* requests);
};

}  // namespace vorlix
