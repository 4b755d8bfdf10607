#pragma once

// The application-wide window zoom: one factor, one of eight levels, that
// magnifies the content of every terminal window and of the web views in
// them. It is remembered across launches; each change posts
// "VORLIXWindowZoomDidChange" with the instance as sender. Main thread.

#include <array>
#include <optional>
#include <string_view>

#include "base/Defaults.h"
#include "base/Geometry.h"
#include "base/NotificationCenter.h"

namespace vorlix {

// A view whose page has a zoom of its own (a web view). The window zoom
// multiplies that zoom and remembers, on the view, the factor it applied,
// so that the user's own page zoom survives each change.
class PageZoomable {
 public:
  virtual ~PageZoomable() = default;
  virtual double pageZoom() const = 0;
  virtual void setPageZoom(double zoom) = 0;

  // The window-zoom factor last applied to the page; none: none applied.
  std::optional<double> appliedWindowScale;
};

class WindowZoom {
 public:
  static constexpr std::string_view defaultsKey = "vorlix.windowZoom";
  static constexpr std::string_view didChangeNotification = "VORLIXWindowZoomDidChange";
  // Ascending; 1.0 means no zoom.
  static constexpr std::array<double, 8> levels = {0.75, 0.85, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0};

  // Made on first use, over the standard defaults and notification centre.
  static WindowZoom& shared();

  // Loads the stored level.
  explicit WindowZoom(Defaults& defaults, NotificationCenter& center = NotificationCenter::shared());
  WindowZoom(const WindowZoom&) = delete;
  WindowZoom& operator=(const WindowZoom&) = delete;

  double level() const { return level_; }
  // Snaps, then stores and posts unless the level stays the same; 1.0
  // removes the stored key.
  void setLevel(double value);
  // The next level up or down; nothing at either end.
  void zoomIn();
  void zoomOut();
  void reset() { setLevel(1.0); }

  // The nearest level, the smaller of two equally near; 1.0 for values that
  // are not finite or not positive.
  static double snapped(double value);
  // What a stored value loads as: a number snapped, anything else 1.0.
  static double snapped(const std::optional<DefaultsValue>& stored);

  // The factor last applied to the page, 1.0 when none.
  static double associatedScale(const PageZoomable& view);
  // Magnifies the page by `scale` in place of the factor applied before,
  // keeping the rest of its zoom; nothing for a scale that is not finite
  // and positive, or that is already applied.
  static void applyPageScale(PageZoomable& view, double scale);

 private:
  Defaults& defaults_;
  NotificationCenter& center_;
  double level_;
};

// The pure arithmetic of the view that magnifies a window's content: the
// content is laid out in unzoomed points and drawn magnified.
struct ZoomContainerGeometry {
  // A natural size; a side without a value has no natural metric.
  struct IntrinsicSize {
    std::optional<double> width;
    std::optional<double> height;

    friend bool operator==(const IntrinsicSize&, const IntrinsicSize&) = default;
  };

  struct Layout {
    // The content's size in unzoomed points.
    Size content;
    double appliedZoom;
    // The zoom changed: the container's natural size and look change too.
    bool invalidates;
  };

  // The provider's factor, never below 0.1.
  static double zoomOf(double provided);
  static Layout layout(Size frame, double provided, double previousAppliedZoom);
  // The content's natural size magnified, side by side.
  static IntrinsicSize intrinsicSize(IntrinsicSize content, double appliedZoom);
};

}  // namespace vorlix
