#include "tui/Surface.h"

namespace nimbrel::tui {
namespace {

bool within(std::int32_t value, std::int32_t start, std::uint16_t length) noexcept {
  return value >= start && std::int64_t(value) < std::int64_t(start) + length;
}

bool contains(const SubSurface& child, Point point) noexcept {
  return within(point.col, child.origin.col, child.surface.size.width) &&
         within(point.row, child.origin.row, child.surface.size.height);
}

}  // namespace

Result<void> Surface::hitTest(Point point, Allocator& allocator, GrowableArray<HitResult>& hits) const noexcept {
  if (widget.handlesEvents()) TRY(hits.append(allocator, {widget, point}));
  for (const SubSurface& child : children) {
    if (!contains(child, point)) continue;
    TRY(child.surface.hitTest({point.col - child.origin.col, point.row - child.origin.row}, allocator, hits));
  }
  return {};
}

Result<bool> Surface::findWidgetPath(const Widget& sought, Allocator& allocator,
                                     GrowableArray<Widget>& path) const noexcept {
  if (widget == sought) {
    TRY(path.append(allocator, widget));
    return true;
  }
  for (const SubSurface& child : children) {
    if (!TRY(child.surface.findWidgetPath(sought, allocator, path))) continue;
    TRY(path.append(allocator, widget));
    return true;
  }
  return false;
}

}  // namespace nimbrel::tui
