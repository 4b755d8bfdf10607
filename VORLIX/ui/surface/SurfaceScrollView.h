#pragma once

// A pane in its scroll container: the surface view fills it, and a thin
// scroller over its right edge mirrors the core's scrollback position and
// asks the core for the row the user drags it to. The scroller shows while
// the pane scrolls and while it is hovered or dragged; with "scrollbar =
// never" there is none. The container also holds the pane's size label and
// hands the surface its size from its own layout.

#include <QtCore/QTimer>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QWidget>
#include <memory>

#include "base/Connection.h"
#include "base/Geometry.h"
#include "base/Subscriptions.h"
#include "bridge/ScrollerModel.h"

namespace vorlix::ui {

class ResizeOverlay;
class SurfaceView;

class SurfaceScrollView final : public QWidget {
 public:
  // Takes `surfaceView` as its child, sized to `contentSize`.
  SurfaceScrollView(Size contentSize, SurfaceView* surfaceView, QWidget* parent = nullptr);
  ~SurfaceScrollView() override;

  SurfaceView& surfaceView() const { return *surface_view_; }
  const ScrollerModel& scroller() const { return scroller_; }
  // None with "scrollbar = never".
  QScrollBar* scrollBar() const;
  // Whether the scroller is shown now: present, and scrolling, hovered or
  // dragged.
  bool scrollerShown() const;
  // Whether the scroller is drawn for a light background.
  bool lightScroller() const { return light_scroller_; }
  ResizeOverlay& resizeOverlay() const { return *resize_overlay_; }

  // The size the enclosing layout offers.
  void setOfferedSize(Size size);
  QSize sizeHint() const override;

  // The scroller's container of the pane widget `pane`, none when it has
  // none.
  static SurfaceScrollView* of(const QWidget& pane);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyScrollbarConfig();
  void sendSize();
  void reported(const Action::Scrollbar& scrollbar);
  void showScroller();
  void userMoved(int row);
  void placeScroller();

  SurfaceView* surface_view_;
  QScrollBar* scroll_bar_;
  QGraphicsOpacityEffect* scroller_opacity_;
  ResizeOverlay* resize_overlay_;
  ScrollerModel scroller_;
  Size offered_size_;
  bool light_scroller_ = false;
  bool hovered_ = false;
  // Keeps the scroller shown a moment after the pane last scrolled.
  QTimer scrolling_;
  Subscriptions notices_;
  Connection derived_config_;
};

}  // namespace vorlix::ui
