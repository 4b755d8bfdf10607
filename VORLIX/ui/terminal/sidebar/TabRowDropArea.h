#pragma once

// The drop target of a tab row, or of the list's end zone: the drag events
// of plain text reaching it become its delegate's answers. A drag the
// delegate refuses is ignored, so the pointer shows that it cannot land.
// Main thread.

#include <QtWidgets/QWidget>

#include "terminal/sidebar/TabRowDropDelegate.h"

namespace vorlix::ui {

class TabRowDropIndicator;

class TabRowDropArea : public QWidget {
 public:
  explicit TabRowDropArea(TabRowDropDelegate delegate, QWidget* parent = nullptr);

  // The insertion line over the area's top edge, owned by `ownTabId`.
  TabRowDropIndicator& addMark(WindowId ownTabId);
  // None before addMark.
  TabRowDropIndicator* mark() const { return mark_; }
  // A row kept across a reorder takes its new place; its mark follows.
  void setTargetDisplayedIndex(int index);
  int targetDisplayedIndex() const { return delegate_.targetDisplayedIndex; }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  TabRowDropDelegate delegate_;
  TabRowDropIndicator* mark_ = nullptr;
};

// The 12-point strip after the last row: a drop there puts the tab after
// every displayed row, and its mark shows for any accepted drag.
class TabListEndZone final : public TabRowDropArea {
 public:
  // `delegate` targets the number of displayed rows.
  explicit TabListEndZone(TabRowDropDelegate delegate, QWidget* parent = nullptr);
};

}  // namespace vorlix::ui
