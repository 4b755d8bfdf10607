#pragma once

// One pane of a window's split tree: the pane's surface view in its
// scroller (above the pane's inspector while that shows), with the drop target for dragged panes and the half-pane
// highlight of the zone a drop would land in, the broadcast banner at the
// top and the pane's number at the top-trailing corner. It tells the pane's
// overlays whether the pane is part of a split and the one its window
// focused last, which together decide its dimming. A drop becomes one drop operation for
// the window's owner, sent on a later turn of the main queue. The leaf
// lives as long as its pane is in the tree.

#include <QtWidgets/QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "base/Connection.h"
#include "terminal/splits/TerminalSplitOperation.h"

namespace vorlix {
class App;
class Config;
struct FocusedSurface;
}

namespace vorlix::ui {

class BroadcastBannerView;
class InspectableSurface;
class PaneNumberBadge;
class SurfaceScrollView;
class SurfaceView;

class TerminalSplitLeaf final : public QWidget {
 public:
  using DropState = TerminalSplitLeafDropState;
  using Action = std::function<void(const TerminalSplitOperation&)>;

  TerminalSplitLeaf(const App& app, std::shared_ptr<SurfaceViewModel> pane, FocusedSurface& focus, Action action,
                    QWidget* parent);
  ~TerminalSplitLeaf() override;

  const std::shared_ptr<SurfaceViewModel>& pane() const { return pane_; }
  SurfaceView& surfaceView() const { return *surface_view_; }

  // Whether the pane is part of a split rather than the whole tree.
  void setSplit(bool split);
  bool isSplit() const { return split_; }

  DropState dropState() const { return drop_state_; }
  bool isSelfDragging() const { return self_dragging_; }
  // What a rebuilt pane view starts with: idle, not being dragged.
  void resetDropState();

  const BroadcastBannerView& banner() const { return *banner_; }
  const PaneNumberBadge& badge() const { return *badge_; }
  // The highlight's rectangle in the leaf; none while hidden.
  std::optional<QRect> highlight() const;

  // The configuration the pane's overlays read (its dimming while not
  // focused in a split, its secure-input mark).
  void useConfig(const Config& config);

  // Reads the broadcast state, the pane's number and whether it was the
  // window's last focused pane again.
  void refreshOverlays();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool offersDrop(const QDropEvent& event) const;
  TerminalSplitDropZone zoneAt(const QPointF& at) const;
  void apply(TerminalSplitDropEvent event);
  void placeOverlays();

  const App& app_;
  std::shared_ptr<SurfaceViewModel> pane_;
  Action action_;
  FocusedSurface& focus_;
  SurfaceView* surface_view_;
  // The pane's scroller around its view, above its inspector while that
  // shows, together filling the leaf.
  SurfaceScrollView* scroll_view_;
  InspectableSurface* inspectable_;
  QWidget* highlight_;
  BroadcastBannerView* banner_;
  PaneNumberBadge* badge_;
  bool split_ = false;
  DropState drop_state_;
  bool self_dragging_ = false;
  std::vector<Connection> connections_;
};

}  // namespace vorlix::ui
