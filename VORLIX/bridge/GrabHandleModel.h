#pragma once

// The handle at the top edge of a pane by which the pane is dragged: its
// place, when its glyph shows, whether the pane gets one at all, the drag's
// image, and what the end of a drag tells the windows. Without Qt, so that
// the rules are tested on their own. Main thread.

#include <memory>
#include <string_view>

#include "base/Geometry.h"
#include "base/Published.h"

namespace vorlix {

struct FocusedSurface;
class SurfaceViewModel;

class GrabHandleModel {
 public:
  static constexpr Size size{80, 12};
  // Posted when a drag of a pane ends over no window of the application;
  // the sender is the pane's model, the key's value the end point in
  // screen coordinates (a Point).
  static constexpr std::string_view dragEndedNoTarget = "nimbrelSurfaceDragEndedNoTarget";
  static constexpr std::string_view endedAtPointKey = "endedAtPoint";

  explicit GrabHandleModel(std::shared_ptr<SurfaceViewModel> pane);
  ~GrabHandleModel();
  GrabHandleModel(const GrabHandleModel&) = delete;
  GrabHandleModel& operator=(const GrabHandleModel&) = delete;

  const std::shared_ptr<SurfaceViewModel>& pane() const { return pane_; }

  // The pointer is over the handle.
  Published<bool> hovering{false};
  // From the drag's beginning to its end.
  Published<bool> dragging{false};

  // Whether the glyph shows over the pane, `bounds` its size: never while
  // the terminal hides the pointer, always while the handle is hovered or
  // dragged, else while the pointer lies in the pane's top fifth, at least
  // 12 points and at most the pane high.
  bool glyphVisible(Size bounds) const;
  double glyphOpacity() const { return hovering.get() ? 0.8 : 0.3; }
  // A window in full screen shows the handle only over a split.
  bool shown() const;

  // The handle's frame in a pane of `bounds`: at the top, centred.
  static Rect frame(Size bounds);
  // The drag image's frame, in the coordinates of `pointer`: a snapshot
  // of `snapshot` shrunk to a fifth and centred on the pointer.
  static Rect dragImageFrame(Size snapshot, Point pointer);

  // Begins a drag of the pane; false while one runs.
  bool beginDrag();
  // Escape was pressed while the drag runs.
  void escapePressed();
  // The drag ended at `endPoint`, in screen coordinates. When no target
  // took it, Escape did not cancel it and it did not end over a visible
  // window of the application, dragEndedNoTarget is posted.
  void endDrag(bool accepted, bool overApplicationWindow, Point endPoint);

  // Where the split view of the pane's window learns which pane is dragged,
  // the pane's identifier while its drag runs; none: nowhere.
  void publishDraggingTo(FocusedSurface* values) { dragging_published_to_ = values; }

 private:
  void publishDragging(bool on);

  std::shared_ptr<SurfaceViewModel> pane_;
  bool cancelled_by_escape_ = false;
  FocusedSurface* dragging_published_to_ = nullptr;
};

}  // namespace vorlix
