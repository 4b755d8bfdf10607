#pragma once

// The handle at the top centre of a pane by which the pane is dragged, the
// topmost of its overlays: an open hand over it, and "…" while the pointer
// is near the top of the pane. Dragging it carries the pane's identifier
// and a small picture of the pane; a drag that ends over no window of the
// application, not cancelled with Escape, tells the windows where it
// ended. Its rules are GrabHandleModel's.

#include <QtGui/QDrag>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "base/Connection.h"
#include "bridge/GrabHandleModel.h"

namespace vorlix {
class SurfaceViewModel;
}

namespace vorlix::ui {

class SurfaceGrabHandle final : public QWidget {
 public:
  SurfaceGrabHandle(QWidget& pane, std::shared_ptr<SurfaceViewModel> model);
  ~SurfaceGrabHandle() override;

  GrabHandleModel& model() { return model_; }
  // Whether the glyph shows now.
  bool glyphShown() const;
  // Takes its place at the top of the pane, or hides where the pane gets
  // no handle.
  void place();

  // Runs a drag to its end: QDrag::exec unless a test gives another.
  using DragRunner = std::function<Qt::DropAction(QDrag& drag)>;
  void useDragRunner(DragRunner runner) { run_drag_ = std::move(runner); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // Taken, so that the press reaches nothing behind the handle.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void drag(QPointF at);
  Size paneBounds() const;

  QWidget& pane_;
  GrabHandleModel model_;
  DragRunner run_drag_;
  std::vector<Connection> connections_;
};

}  // namespace vorlix::ui
