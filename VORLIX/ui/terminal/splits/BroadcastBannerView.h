#pragma once

// "Broadcasting input" in a capsule at the top of a pane while its window
// sends the typing to all its panes. As wide as the pane, the capsule
// centred; it takes no pointer events.

#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

namespace vorlix::ui {

class BroadcastBannerView final : public QWidget {
 public:
  explicit BroadcastBannerView(QWidget* parent = nullptr);

  // The capsule's size, margins included.
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont textFont() const;
  int iconSpace() const;

  QIcon icon_;
};

}  // namespace vorlix::ui
