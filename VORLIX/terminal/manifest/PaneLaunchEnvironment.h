#pragma once

// The variables through which a pane's processes learn which pane they run
// in and the way back to the application: VORLIX_SURFACE_ID,
// VORLIX_SHELL_INTEGRATION ("1"), VORLIX_SOCKET_PATH, VORLIX_SOCKET_TOKEN,
// VORLIX_EVENTS_LOG and VORLIX_BIN. A variable the pane's configuration
// already sets keeps its value. Main thread, before the pane's surface is
// made.

#include <map>
#include <string>
#include <vector>

#include "base/Connection.h"
#include "base/UUID.h"

namespace vorlix {

class PaneHooks;
struct SurfaceConfiguration;

struct PaneLaunchEnvironment {
  using Variables = std::map<std::string, std::string>;

  static Variables variables(const UUID& surfaceId);
  static void apply(Variables& environment, const UUID& surfaceId);
  static void apply(SurfaceConfiguration& configuration, const UUID& surfaceId);
};

// Every new pane gets its variables, a key typed into a pane lowers its
// flag (a shortcut's does not), and a closed pane's manifest is forgotten;
// for as long as the connections are kept.
std::vector<Connection> followPaneManifests(PaneHooks& hooks);

}  // namespace vorlix
