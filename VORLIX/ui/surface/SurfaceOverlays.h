#pragma once

// The overlays of one pane, stacked above its canvas as children of the
// pane's widget in a fixed order: progress bar, read-only badge, key state
// capsule, link banner and child-exited bar, find bar, bell border,
// highlight, failure screen and the dimming of an unfocused split pane, and
// the grab handle on top. They follow the pane's published state, its focus,
// its window's activation and the configuration, and are raised in order
// again on each change. Only the badge, the capsule and the find bar take
// clicks; every other layer lets them through to the terminal.

#include <QtCore/QObject>
#include <QtGui/QColor>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Connection.h"
#include "base/Geometry.h"
#include "bridge/OverlayModel.h"

namespace vorlix {
class Config;
class SurfaceViewModel;
}

namespace vorlix::ui {

class BellBorderOverlay;
class ChildExitedMessageBar;
class HighlightOverlay;
class KeyStateIndicator;
class ReadonlyBadge;
class SurfaceErrorView;
class SurfaceGrabHandle;
class SurfaceProgressBar;
class SurfaceSearchOverlay;
class URLHoverBanner;

class SurfaceOverlays final : public QObject {
 public:
  SurfaceOverlays(QWidget& pane, std::shared_ptr<SurfaceViewModel> model);
  ~SurfaceOverlays() override;

  // The overlays of `pane`, made with its widget.
  static SurfaceOverlays* of(const QWidget& pane);

  // Given by the split the pane is in: whether it is one of several panes,
  // and whether it is the one its window focused last.
  void setSplit(bool isSplit);
  void setLastFocused(bool lastFocused);
  // The configuration's keys the overlays read; without one the dimming
  // reads as a failed read and fills with the pane's background.
  void useConfig(const Config& config);

  const OverlayLayout& layout() const { return layout_; }
  // Whether the pane's window is the active one, as its activation last said.
  bool windowFocused() const { return place_inputs_.windowFocus; }
  // The layers shown, bottom first, by name.
  std::vector<std::string> presentNames() const;

  ReadonlyBadge& readonlyBadge() const { return *badge_; }
  KeyStateIndicator& keyStateIndicator() const { return *key_state_; }
  BellBorderOverlay& bellBorder() const { return *bell_; }
  HighlightOverlay& highlight() const { return *highlight_; }
  // The failure screen while one shows.
  SurfaceErrorView* failureScreen() const;
  QWidget& dimming() const { return *dimming_; }
  SurfaceProgressBar& progressBar() const { return *progress_; }
  ChildExitedMessageBar& childExitedBar() const { return *child_exited_; }
  // The find bar while the pane searches.
  SurfaceSearchOverlay* searchBar() const { return search_bar_; }
  SurfaceGrabHandle& grabHandle() const { return *grab_handle_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  template <typename Value>
  void follow(Value& published);
  void refresh();
  void place();
  QColor background() const;
  // A bar for each new search, none without one.
  void followSearch();
  void followPointer(const std::optional<Point>& location);

  QWidget& pane_;
  std::shared_ptr<SurfaceViewModel> model_;
  OverlayInputs place_inputs_;
  std::optional<QColor> dimming_fill_;
  OverlayLayout layout_;
  SurfaceProgressBar* progress_;
  ReadonlyBadge* badge_;
  KeyStateIndicator* key_state_;
  URLHoverBanner* link_banner_;
  ChildExitedMessageBar* child_exited_;
  SurfaceSearchOverlay* search_bar_ = nullptr;
  BellBorderOverlay* bell_;
  HighlightOverlay* highlight_;
  SurfaceErrorView* failure_ = nullptr;
  QWidget* dimming_;
  SurfaceGrabHandle* grab_handle_;
  std::vector<Connection> connections_;
};

// The names of the layers `pane`'s overlays show; none for a widget
// without overlays.
std::vector<std::string> overlayNames(const QWidget& pane);

}  // namespace vorlix::ui
