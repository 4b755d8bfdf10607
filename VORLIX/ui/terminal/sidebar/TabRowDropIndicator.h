#pragma once

// The insertion line laid over the top edge of a tab row (or of the end
// zone): a 2-point accent line shown while an accepted drag hovers there,
// never over the dragged row itself. It follows its parent's width and lets
// the pointer through. Main thread.

#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "base/WindowId.h"

namespace vorlix {
class TabDragState;
}

namespace vorlix::ui {

class TabRowDropIndicator final : public QWidget {
 public:
  TabRowDropIndicator(TabDragState& state, int displayedIndex, WindowId ownTabId, QWidget& row);

  bool isLit() const { return lit_; }
  void setDisplayedIndex(int displayedIndex);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void follow();

  TabDragState& state_;
  int displayed_index_;
  const WindowId own_tab_id_;
  bool lit_ = false;
  Connection drop_index_;
  Connection drag_id_;
};

}  // namespace vorlix::ui
