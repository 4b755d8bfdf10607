#pragma once

// The hover bubble of one row widget: the pointer resting on the row shows
// the preview the row's host builds beside the row; leaving the row or the
// row hiding takes it away. Owned by the row.

#include <chrono>
#include <functional>

#include <QtCore/QObject>

#include "terminal/sidebar/SidebarHoverBubble.h"
#include "terminal/sidebar/SidebarHoverPreviewModifier.h"

class QWidget;

namespace vorlix::ui {

class SidebarHoverPreview final : public QObject {
 public:
  // Builds the bubble's content anew for every showing.
  using Preview = std::function<QWidget*()>;

  SidebarHoverPreview(QWidget* row, HoverEdge edge, std::chrono::nanoseconds delay, Preview preview);
  ~SidebarHoverPreview() override;

  const SidebarHoverPreviewModifier& modifier() const { return modifier_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* row_;
  HoverEdge edge_;
  Preview preview_;
  SidebarHoverPreviewModifier modifier_;
};

}  // namespace vorlix::ui
