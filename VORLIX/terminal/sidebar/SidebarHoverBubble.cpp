/*
 * Keeps one owner token with its anchor rectangle, and computes where a bubble stands beside an
 * anchor. The newest show takes ownership, so a late hide from an earlier token changes nothing,
 * while a pointer event passed to handle can end the bubble whoever owns it. Placement reads none
 * of this state: it takes a first position, flips it at most once, then clamps both axes.
 */
#include "terminal/sidebar/SidebarHoverBubble.h"

#include <algorithm>

namespace vorlix {
namespace {

// Edges that merely touch do not count, nor does a rectangle without area: an anchor ending at x
// 1440 is not on a screen that starts there.
bool intersects(const Rect& a, const Rect& b) {
  return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY() &&
         a.size.width > 0 && a.size.height > 0 && b.size.width > 0 && b.size.height > 0;
}

double midX(const Rect& r) { return r.minX() + r.size.width / 2; }
double midY(const Rect& r) { return r.minY() + r.size.height / 2; }

Point firstPosition(HoverEdge edge, const Rect& a, Size size) {
  constexpr double gap = SidebarHoverBubble::rowGap;
  switch (edge) {
    case HoverEdge::top: return {midX(a) - size.width / 2, a.maxY() + gap};
    case HoverEdge::leading: return {a.minX() - gap - size.width, midY(a) - size.height / 2};
    case HoverEdge::bottom: return {midX(a) - size.width / 2, a.minY() - gap - size.height};
    case HoverEdge::trailing: return {a.maxX() + gap, midY(a) - size.height / 2};
  }
  return {};
}

// Onto the other side of the row when the bubble would cross the visible
// frame on its own side; the flipped place is not tested again.
Point flipped(HoverEdge edge, Point at, const Rect& a, Size size, const Rect& visible) {
  constexpr double gap = SidebarHoverBubble::rowGap;
  switch (edge) {
    case HoverEdge::top:
      if (at.y + size.height > visible.maxY()) at.y = a.minY() - gap - size.height;
      break;
    case HoverEdge::bottom:
      if (at.y < visible.minY()) at.y = a.maxY() + gap;
      break;
    case HoverEdge::leading:
      if (at.x < visible.minX()) at.x = a.maxX() + gap;
      break;
    case HoverEdge::trailing:
      if (at.x + size.width > visible.maxX()) at.x = a.minX() - gap - size.width;
      break;
  }
  return at;
}

// Within [low + margin, high - length - margin], the low end winning when
// the bubble is too long for the range.
double clamped(double value, double low, double high, double length) {
  constexpr double margin = SidebarHoverBubble::screenMargin;
  // The upper bound is applied last and so wins: a length of 2000 on 0..1440 gives 4 from the
  // lower bound, then max(0, -564) = 0, losing the margin.
  return std::min(std::max(value, low + margin), std::max(low, high - length - margin));
}

}  // namespace

void SidebarHoverBubble::show(const UUID& token, const Rect& anchorScreenRect) {
  owner_ = token;
  anchor_ = anchorScreenRect;
}

bool SidebarHoverBubble::hide(const UUID& token) {
  // An empty owner equals no token, so hiding twice returns false the second time.
  if (owner_ != token) return false;
  hide();
  return true;
}

void SidebarHoverBubble::hide() {
  owner_.reset();
  anchor_ = {};
}

bool SidebarHoverBubble::handle(const BubbleEvent& event) {
  if (!isShown()) return false;
  if (event.kind == BubbleEvent::Kind::mouseMoved) {
    const Point p = event.location;
    const bool near = p.x >= anchor_.minX() - 1 && p.x < anchor_.maxX() + 1 && p.y >= anchor_.minY() - 1 &&
                      p.y < anchor_.maxY() + 1;
    if (near) return false;
  }
  hide();
  return true;
}

Rect SidebarHoverBubble::placement(HoverEdge edge, const Rect& anchor, Size size, const std::vector<Screen>& screens,
                                   const std::optional<Screen>& mainScreen) {
  const Point first = firstPosition(edge, anchor, size);
  // The first overlapping screen in list order wins, even if a later one holds more of the anchor.
  const auto onAnchor = std::ranges::find_if(screens, [&](const Screen& s) { return intersects(s.frame, anchor); });
  const std::optional<Screen> screen = onAnchor != screens.end() ? std::optional(*onAnchor) : mainScreen;
  if (!screen) return {first, size};
  const Rect& visible = screen->visibleFrame;
  // For a trailing row at 1400..1432 and a width of 80 on 0..1440, 1440 + 80 crosses the edge, so
  // x becomes 1400 - 8 - 80 = 1312.
  const Point at = flipped(edge, first, anchor, size, visible);
  return {{clamped(at.x, visible.minX(), visible.maxX(), size.width),
           clamped(at.y, visible.minY(), visible.maxY(), size.height)},
          size};
}

}  // namespace vorlix
