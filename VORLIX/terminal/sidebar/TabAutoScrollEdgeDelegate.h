#pragma once

// The drop target of the strips at the top and bottom of a tab list: an
// accepted drag held over one scrolls the list; the strips never take a
// drop. Main thread.

#include <cstdint>
#include <functional>

#include "terminal/sidebar/TabDragController.h"

namespace vorlix {

enum class TabScrollDirection : std::uint8_t { up, down };

// The list's vertical offset one tick later: 4 points in `direction`, kept
// between 0 and the largest offset, so content shorter than the view never
// moves.
double scrollStep(TabScrollDirection direction, double offset, double documentHeight, double clipHeight);

struct TabAutoScrollEdgeDelegate {
  HostTabGroup hostTabGroup;
  std::function<void()> onEnter;
  std::function<void()> onExit;
  TabDragController& controller = TabDragController::shared();

  bool validateDrop() const;
  void dropEntered() const;
  static TabDropProposal dropUpdated() { return TabDropProposal::cancel; }
  void dropExited() const;
  // Never taken.
  bool performDrop() const;
};

}  // namespace vorlix
