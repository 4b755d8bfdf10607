#pragma once

// What a widget draws: its size and the surfaces of its children, each at
// an origin relative to it. The walks below find the widgets under a
// point and the path to a widget.

#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "tui/Widget.h"

namespace nimbrel::tui {

// A cell position relative to a surface; a child's origin may lie before
// its parent's.
struct Point {
  std::int32_t col = 0;
  std::int32_t row = 0;
  friend bool operator==(Point, Point) = default;
};

struct Size {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
};

struct SubSurface;

struct HitResult {
  Widget widget;
  Point local;  // the point in the widget's surface
};

struct Surface {
  Widget widget;
  Size size;
  std::span<const SubSurface> children;  // in drawing order

  // Appends each widget under `point` (in this surface's coordinates) that
  // handles events, with the point in its own coordinates: outermost first.
  // OutOfMemory.
  [[nodiscard]] Result<void> hitTest(Point point, Allocator& allocator, GrowableArray<HitResult>& hits) const noexcept;

  // Whether `sought` is drawn in this tree. When it is, appends the path to
  // it, `sought` first and this surface's widget last; the first child
  // holding it is followed. OutOfMemory.
  [[nodiscard]] Result<bool> findWidgetPath(const Widget& sought, Allocator& allocator,
                                            GrowableArray<Widget>& path) const noexcept;
};

struct SubSurface {
  Point origin;
  Surface surface;
};

}  // namespace nimbrel::tui
