#pragma once

// "Read-only" with an eye in the pane's top-right corner, 8 points from
// both edges, while the pane takes no input; a click opens the explanation
// with its button that leaves the mode. Readers see one element, "Read-only
// terminal".

#include <functional>

#include <QtWidgets/QWidget>

#include "ui/surface/ReadonlyPopoverView.h"

namespace vorlix::ui {

class ReadonlyBadge final : public QWidget {
 public:
  ReadonlyBadge(std::function<void()> onDisable, QWidget* parent);
  // Closes the popover while the badge can still hear it go.
  ~ReadonlyBadge() override;

  // Keeps the badge in the parent's top-right corner.
  void place();
  // The open explanation, if any.
  ReadonlyPopoverView* popover() const { return popover_; }
  QSize sizeHint() const override;
  static QColor badgeColor();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void openPopover();

  std::function<void()> on_disable_;
  // Cleared when the popup goes.
  ReadonlyPopoverView* popover_ = nullptr;
};

}  // namespace vorlix::ui
