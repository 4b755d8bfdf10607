#pragma once

// The handle on a seam beside a sidebar: it draws nothing, shows the
// left-right resize cursor and turns a drag into the distances of a
// `SidebarResizeDrag`, leaving the splitter's own sizes alone. An inactive
// handle keeps its place but takes no drag. Main thread.

#include <functional>
#include <optional>

#include <QtWidgets/QSplitterHandle>

#include "terminal/sidebar/SidebarResizeDrag.h"

namespace vorlix::ui {

class SidebarResizeHandle final : public QSplitterHandle {
 public:
  SidebarResizeHandle(Qt::Orientation orientation, QSplitter* parent);

  std::function<void(double distance)> onDrag;
  std::function<void()> onDragEnd;

  void setActive(bool active);
  bool isActive() const { return isEnabled(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::optional<SidebarResizeDrag> drag_;
};

}  // namespace vorlix::ui
