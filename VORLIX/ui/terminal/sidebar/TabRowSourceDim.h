#pragma once

// A tab row's content, at half opacity while its tab is the one dragged.
// Main thread.

#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "base/WindowId.h"

class QGraphicsOpacityEffect;

namespace vorlix {
class TabDragState;
}

namespace vorlix::ui {

class TabRowSourceDim final : public QWidget {
 public:
  // Takes `content` as its only child.
  TabRowSourceDim(TabDragState& state, WindowId ownTabId, QWidget* content, QWidget* parent = nullptr);

  double opacity() const;

 private:
  QGraphicsOpacityEffect* effect_;
  Connection drag_id_;
};

}  // namespace vorlix::ui
