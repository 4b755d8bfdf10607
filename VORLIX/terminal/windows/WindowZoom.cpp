/*
 * Keeps a zoom level limited to a fixed list of values, and works out how a scale changes pages
 * and containers. After construction the level changes only through setLevel, which snaps the
 * value, stores it and then announces it; the steps in and out just pick the value to pass on. The
 * page and container functions do not read that level: they work from the scales passed in or
 * recorded on the view.
 */
#include "terminal/windows/WindowZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/MainThread.h"

namespace vorlix {
namespace {

// Closer than this counts as the same factor.
constexpr double sameLevelTolerance = 0.0001;
// A step starts this far past the current level, so that a level stored
// with a rounding error still steps to its neighbour.
constexpr double stepMargin = 0.001;
// Keeps the divisions in layout away from zero: a provided 0 is treated as 0.1.
constexpr double leastContainerZoom = 0.1;

}  // namespace

WindowZoom& WindowZoom::shared() {
  assertMainThread("WindowZoom::shared");
  // Allocated once and not deleted, so it stays usable while static objects are destroyed at exit.
  static WindowZoom* const zoom = new WindowZoom(Defaults::standard());
  return *zoom;
}

WindowZoom::WindowZoom(Defaults& defaults, NotificationCenter& center)
    : defaults_(defaults), center_(center), level_(snapped(defaults.object(defaultsKey))) {}

double WindowZoom::snapped(double value) {
  if (!std::isfinite(value) || value <= 0) return 1.0;
  // Ascending levels with a strict comparison: a tie keeps the smaller.
  double nearest = levels.front();
  for (const double level : levels) {
    if (std::abs(level - value) < std::abs(nearest - value)) nearest = level;
  }
  return nearest;
}

double WindowZoom::snapped(const std::optional<DefaultsValue>& stored) {
  if (!stored) return 1.0;
  if (const double* const number = stored->get<double>()) return snapped(*number);
  // A whole number may be held as an integer, so both numeric types are read; text or another type
  // counts as 1.0.
  if (const std::int64_t* const number = stored->get<std::int64_t>()) return snapped(double(*number));
  return 1.0;
}

void WindowZoom::setLevel(double value) {
  const double level = snapped(value);
  if (std::abs(level - level_) <= sameLevelTolerance) return;
  level_ = level;
  // A missing key reads back as 1.0, so the default level needs no entry.
  if (level == 1.0) {
    defaults_.remove(defaultsKey);
  } else {
    defaults_.set(std::string(defaultsKey), level);
  }
  // Posted last, so an observer reads the new level and finds the defaults already updated.
  center_.post(didChangeNotification, this);
}

void WindowZoom::zoomIn() {
  const auto next = std::ranges::find_if(levels, [this](double level) { return level > level_ + stepMargin; });
  if (next != levels.end()) setLevel(*next);
}

void WindowZoom::zoomOut() {
  // Searched from the largest down, so the first level below the current one is its nearest
  // neighbour. At the smallest level nothing is found and nothing changes.
  const auto previous =
      std::ranges::find_if(levels.rbegin(), levels.rend(), [this](double level) { return level < level_ - stepMargin; });
  if (previous != levels.rend()) setLevel(*previous);
}

double WindowZoom::associatedScale(const PageZoomable& view) { return view.appliedWindowScale.value_or(1.0); }

void WindowZoom::applyPageScale(PageZoomable& view, double scale) {
  const double applied = associatedScale(view);
  if (!std::isfinite(scale) || scale <= 0 || std::abs(scale - applied) <= sameLevelTolerance) return;
  view.appliedWindowScale = scale;
  // Only the ratio is applied, which preserves the view's own zoom: at 1.2, a scale going from 1.0
  // to 1.5 gives 1.8, and going back to 1.0 gives 1.2 again.
  view.setPageZoom(view.pageZoom() * scale / applied);
}

double ZoomContainerGeometry::zoomOf(double provided) { return std::max(provided, leastContainerZoom); }

ZoomContainerGeometry::Layout ZoomContainerGeometry::layout(Size frame, double provided, double previousAppliedZoom) {
  const double zoom = zoomOf(provided);
  // A 1200 by 800 frame at zoom 2 lays its content out at 600 by 400, which fills the frame once
  // magnified.
  return {.content = {frame.width / zoom, frame.height / zoom},
          .appliedZoom = zoom,
          .invalidates = std::abs(zoom - previousAppliedZoom) > sameLevelTolerance};
}

ZoomContainerGeometry::IntrinsicSize ZoomContainerGeometry::intrinsicSize(IntrinsicSize content, double appliedZoom) {
  const auto magnified = [appliedZoom](std::optional<double> side) {
    // The reverse of layout's division: a side of 300 at 1.5 becomes 450, and a side without a
    // size stays without one.
    return side ? std::optional(*side * appliedZoom) : std::nullopt;
  };
  return {magnified(content.width), magnified(content.height)};
}

}  // namespace vorlix
