#pragma once

// What other subsystems do when a pane's surface is made and when it goes:
// the pane's environment variables, the new surface, its key presses and
// its end. Each is
// a signal that the subsystems connect to; with none connected, nothing
// happens. Main thread.

#include <map>
#include <string>

#include "base/Signal.h"
#include "base/UUID.h"
#include "bridge/Input.h"

namespace vorlix {

class SurfaceViewModel;

class PaneHooks {
 public:
  using EnvironmentVariables = std::map<std::string, std::string>;

  static PaneHooks& shared();

  // Before the surface is made: adds the pane's variables to those of its
  // configuration.
  Signal<const UUID&, EnvironmentVariables&> paneEnvironment;
  // The pane's surface was made.
  Signal<SurfaceViewModel&> surfaceCreated;
  // A key pressed in the pane without super, with the modifiers held: the
  // user acts on the pane.
  Signal<const UUID&, Input::Mods> keyDown;
  // The pane's view model goes; its surface may be freed later.
  Signal<const UUID&> surfaceClosed;
};

}  // namespace vorlix
