#pragma once

// "Broadcasting input" in a capsule at the top of a pane while its window
// sends the typing to all its panes. As wide as the pane, the capsule
// centred; it slides down from the top edge as it fades in, and back up as
// it fades out. It takes no pointer events.

#include <QtGui/QIcon>

#include "ui/surface/SurfaceOverlaysFade.h"

namespace vorlix::ui {

class BroadcastBannerView final : public FadingLayer {
 public:
  explicit BroadcastBannerView(QWidget* parent = nullptr);

  // Fades in or out; stays shown, for a while fading, once told to go.
  void setShown(bool shown);
  bool isShown() const { return shown_; }

  // The capsule's size, margins included.
  QSize sizeHint() const override;
  // Where the capsule is drawn now, sliding in or out with the fade.
  QRectF capsule() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont textFont() const;
  int iconSpace() const;

  QIcon icon_;
  bool shown_ = false;
};

}  // namespace vorlix::ui
