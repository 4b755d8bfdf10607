#pragma once

// The transparent 14-point strip at the top (up) or bottom (down) of a tab
// list: while an accepted tab drag is held over it, the list scrolls 4
// points every sixtieth of a second towards that end. It never takes a
// drop. Main thread.

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>
#include <memory>

#include "base/Subscriptions.h"
#include "terminal/sidebar/TabAutoScrollEdgeDelegate.h"

namespace vorlix::ui {

struct NSScrollViewHolder;

// Hidden, as the holder it keeps is.
class [[gnu::visibility("hidden")]] TabAutoScrollEdge final : public QWidget {
 public:
  TabAutoScrollEdge(TabScrollDirection direction, std::shared_ptr<const NSScrollViewHolder> holder,
                    HostTabGroup hostTabGroup, TabDragController& controller = TabDragController::shared(),
                    QWidget* parent = nullptr);

  bool isScrolling() const { return timer_.isActive(); }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void startScrolling();
  void scrollStep() const;

  const TabScrollDirection direction_;
  const std::shared_ptr<const NSScrollViewHolder> holder_;
  TabAutoScrollEdgeDelegate delegate_;
  QTimer timer_;
  // A drag can end without the strip being told it left.
  Subscriptions drag_end_;
};

}  // namespace vorlix::ui
