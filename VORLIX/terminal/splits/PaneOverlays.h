#pragma once

// When a pane of a split tree shows its number badge and the broadcast
// banner. Both follow the pane's window: a pane outside every window shows
// neither.

#include <optional>

namespace vorlix {

class BaseTerminalController;
class BroadcastMembership;
class PaneNumberingStore;
class SurfaceViewModel;

// The pane's number when its tab group numbers more than one pane.
std::optional<int> paneBadgeNumber(PaneNumberingStore& store, const SurfaceViewModel& pane);

// While the pane is part of a split of a window whose controller
// broadcasts.
bool showsBroadcastBanner(bool isSplit, const BaseTerminalController* controller,
                          const BroadcastMembership* membership);

}  // namespace vorlix
