/*
 * Computes one clamped scroll step and turns drag events over a strip into the enter and exit
 * callbacks.
 */
#include "terminal/sidebar/TabAutoScrollEdgeDelegate.h"

#include <algorithm>

namespace vorlix {

namespace {

constexpr double pointsPerTick = 4;

}  // namespace

double scrollStep(TabScrollDirection direction, double offset, double documentHeight, double clipHeight) {
  // A height of 200 in a clip of 300 gives 0, not -100.
  const double largest = std::max(0.0, documentHeight - clipHeight);
  const double candidate = offset + (direction == TabScrollDirection::up ? -pointsPerTick : pointsPerTick);
  return std::min(largest, std::max(0.0, candidate));
}

bool TabAutoScrollEdgeDelegate::validateDrop() const { return controller.isDragInHost(hostTabGroup); }

void TabAutoScrollEdgeDelegate::dropEntered() const {
  if (validateDrop() && onEnter) onEnter();
}

void TabAutoScrollEdgeDelegate::dropExited() const {
  if (onExit) onExit();
}

bool TabAutoScrollEdgeDelegate::performDrop() const {
  // A drop ends the hover as leaving does, so onExit runs here too.
  dropExited();
  return false;
}

}  // namespace vorlix
