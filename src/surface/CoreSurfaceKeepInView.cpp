// After a move of the selection's moving end: the viewport follows the end
// when it left the rows shown, and the renderer draws the new selection.

#include "surface/CoreSurface.h"

namespace nimbrel::surface {

namespace {

using terminal::Pin;
using terminal::point::Point;
using terminal::point::Tag;

Point onScreen(const terminal::PageList& pages, const Pin& pin) noexcept {
  return pages.pointFromPin(Tag::screen, pin).value_or(Point{Tag::screen, 0, 0});
}

bool readsAfter(const Point& a, const Point& b) noexcept { return a.y > b.y || (a.y == b.y && a.x > b.x); }

}  // namespace

Result<void> CoreSurface::keepSelectionEndInView() noexcept {
  terminal::Screen& screen = terminal.screen();
  const std::optional<terminal::Selection>& selection = screen.selection();
  if (!selection) return {};
  terminal::PageList& pages = screen.pages;
  const Pin& end = selection->end();
  const Point at = onScreen(pages, end);
  const Point first = onScreen(pages, pages.topLeftPin(Tag::viewport));
  const Point last = onScreen(pages, *pages.bottomRightPin(Tag::viewport));
  if (readsAfter(first, at)) {
    pages.scroll(Pin{.node = end.node, .y = end.y});
    screen.dirty = true;
  } else if (readsAfter(at, last)) {
    // Up from the end by the rows shown less one, or the screen's top when
    // there are fewer rows above it.
    const Pin top = end.up(pages.rows - 1u).pin;
    pages.scroll(Pin{.node = top.node, .y = top.y});
    screen.dirty = true;
  }
  screen.selection_dirty = true;
  if (renderer_wakeup) TRY(renderer_wakeup->notify());
  return {};
}

}  // namespace nimbrel::surface
