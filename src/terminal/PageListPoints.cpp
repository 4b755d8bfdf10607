/*
 * Counts rows from a space's top down to a pin, walking the page list.
 */
#include "terminal/PageList.h"

namespace nimbrel::terminal {

// Only the top bounds the space: a history pin inside the active area still gets a point.
std::optional<point::Point> PageList::pointFromPin(point::Tag tag, const Pin& pin) const noexcept {
  const Pin top = topLeftPin(tag);
  std::uint64_t y = 0;
  for (const Node* node = top.node; node != nullptr; node = node->next) {
    const std::uint16_t first_row = node == top.node ? top.y : 0;
    if (node == pin.node) {
      if (pin.y < first_row) return std::nullopt;
      return point::Point{tag, pin.x, std::uint32_t(y + pin.y - first_row)};
    }
    y += node->page.size.rows - first_row;
  }
  return std::nullopt;
}

}  // namespace nimbrel::terminal
