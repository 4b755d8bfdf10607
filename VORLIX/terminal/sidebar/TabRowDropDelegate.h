#pragma once

// The drop target of one row of a tab list, or of the end zone after its
// last row: it marks where an accepted drag would land and commits the move
// of the dragged page to its displayed index. Main thread.

#include <functional>

#include "terminal/sidebar/TabDragController.h"
#include "terminal/sidebar/TabDragState.h"

namespace vorlix {

// The owner of the end zone's mark: no page has it, so the mark shows for
// every accepted drag.
inline constexpr WindowId endZoneTabId{};

struct TabRowDropDelegate {
  // Moves the tab at `source` of the host's group before the displayed row
  // `target`; the list works out the order itself.
  using Commit = std::function<void(int source, int target)>;

  int targetDisplayedIndex = 0;
  TabDragState& dragState;
  Commit commit;
  HostTabGroup hostTabGroup;
  TabDragController& controller = TabDragController::shared();

  bool validateDrop() const;
  void dropEntered();
  TabDropProposal dropUpdated() const;
  // Leaves the mark alone when another row has already taken it.
  void dropExited();
  // Whether the drop was taken; the list's marks are cleared either way.
  bool performDrop();
};

}  // namespace vorlix
