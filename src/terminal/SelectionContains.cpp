#include "terminal/Screen.h"
#include "terminal/Selection.h"

namespace nimbrel::terminal {

namespace {

// The pin's column and its row counted over the whole list; (0, 0) for a pin
// outside the list.
point::Point onScreen(const PageList& pages, const Pin& pin) noexcept {
  return pages.pointFromPin(point::Tag::screen, pin).value_or(point::Point{point::Tag::screen, 0, 0});
}

}  // namespace

bool Selection::contains(const Screen& screen, const Pin& pin) const noexcept {
  const PageList& pages = screen.pages;
  const point::Point top_left = onScreen(pages, topLeft(pages.first));
  const point::Point bottom_right = onScreen(pages, bottomRight(pages.first));
  const point::Point p = onScreen(pages, pin);
  const bool within_rows = p.y >= top_left.y && p.y <= bottom_right.y;
  const bool within_columns = p.x >= top_left.x && p.x <= bottom_right.x;
  if (rectangle || top_left.y == bottom_right.y) return within_rows && within_columns;
  if (p.y == top_left.y) return p.x >= top_left.x;
  if (p.y == bottom_right.y) return p.x <= bottom_right.x;
  return within_rows;
}

}  // namespace nimbrel::terminal
