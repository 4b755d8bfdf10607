#pragma once

// Gives every pane its runtime from when its surface is made: the registry
// is asked then, and again on later turns while the pane's shell has not
// yet taken its terminal; a key typed in a pane still without one asks
// once more. Main thread.

#include <chrono>
#include <vector>

#include "base/Connection.h"

namespace vorlix {

class PaneHooks;
class TabRuntimeRegistry;

// Asks made after a surface is made, one this far from the previous.
inline constexpr int paneRuntimeAsks = 25;
inline constexpr std::chrono::milliseconds paneRuntimeAskInterval{200};

// The registry outlives the connections.
std::vector<Connection> followPaneRuntimes(PaneHooks& hooks, TabRuntimeRegistry& registry);

}  // namespace vorlix
