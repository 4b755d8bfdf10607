#pragma once

// The pane's size label: "80 ⨯ 24" over the pane while it is resized, at
// the configured place, gone the configured time after the size stopped
// changing. It lives while the pane knows its grid size and takes no
// clicks. A child of the pane's surface view.

#include <QtWidgets/QLabel>
#include <memory>
#include <optional>

#include "base/Connection.h"

namespace vorlix {
class ResizeLabelModel;
}

namespace vorlix::ui {

class SurfaceView;

class ResizeOverlay final : public QLabel {
 public:
  explicit ResizeOverlay(SurfaceView& pane);
  ~ResizeOverlay() override;

  // The text while the label shows.
  std::optional<QString> shownText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The label appears with the pane's grid size and goes with it.
  void surfaceSizeChanged();
  void configure();
  void place();

  SurfaceView& pane_;
  std::unique_ptr<ResizeLabelModel> label_;
  Connection surface_size_;
  Connection derived_config_;
  Connection focus_instant_;
  Connection shown_;
};

}  // namespace vorlix::ui
