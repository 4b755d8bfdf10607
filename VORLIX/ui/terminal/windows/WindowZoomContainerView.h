#pragma once

// The view around a terminal window's content that magnifies it by the
// window zoom. Qt cannot scale a widget tree's coordinates, so the content
// keeps the container's whole rectangle and the zoom reaches it as a font
// every widget inside inherits (the application's point size times the
// zoom) and as the zoom-factor property that panes and fixed metrics read.
// It follows each change of the zoom at once.

#include <QtWidgets/QWidget>
#include <functional>
#include <optional>

#include "base/Geometry.h"
#include "base/Subscriptions.h"

namespace vorlix::ui {

class WindowZoomContainerView final : public QWidget {
 public:
  using ZoomProvider = std::function<double()>;

  // `content` becomes the container's only child.
  WindowZoomContainerView(QWidget* content, ZoomProvider zoomProvider, QWidget* parent = nullptr);

  QWidget* content() const { return content_; }
  // The factor applied at the last layout.
  double appliedZoom() const { return applied_zoom_; }
  // The content's natural size magnified; a side without one stays without.
  std::optional<Size> intrinsicContentSize(std::optional<Size> content) const;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void relayout();

  QWidget* content_;
  ZoomProvider zoom_provider_;
  double applied_zoom_ = 1.0;
  Subscriptions zoom_changes_;
};

}  // namespace vorlix::ui
