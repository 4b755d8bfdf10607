#pragma once

// What a widget draws: its size, its cells, where its cursor is to show,
// and the surfaces of its children, each at an origin relative to it. The
// walks below find the widgets under a point and the path to a widget;
// render copies the tree into a window of the screen.

#include <cstdint>
#include <optional>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "tui/Cell.h"
#include "tui/Widget.h"
#include "tui/Window.h"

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
  struct Cursor {
    std::uint16_t row = 0;
    std::uint16_t col = 0;
    CursorShape shape = 0;
  };

  Widget widget;
  Size size;
  std::span<SubSurface> children;
  std::span<const Cell> cells{};  // row-major, width x height of them, or none
  std::optional<Cursor> cursor{};

  // Copies the tree into the screen behind `window`, clipped by it: the
  // cells, then the children in ascending z-index, each covering what was
  // drawn before it. Sorts the children so, stably. The cursor shows only
  // when `focused` drew it.
  void render(const Window& window, const Widget& focused) noexcept;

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
  std::uint8_t z_index = 0;
};

}  // namespace nimbrel::tui
