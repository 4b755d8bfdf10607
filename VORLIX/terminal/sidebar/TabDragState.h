#pragma once

// One tab list's part of a tab drag: the displayed index an accepted drag
// hovers over, and the dragged tab (a tab is named by its page). Both are
// cleared when the drag controller reports the end of a drag. Main thread.

#include <optional>

#include "base/NotificationCenter.h"
#include "base/Published.h"
#include "base/Subscriptions.h"
#include "base/WindowId.h"

namespace vorlix {

class TabDragController;

class TabDragState {
 public:
  explicit TabDragState(NotificationCenter& center = NotificationCenter::shared());
  TabDragState(const TabDragState&) = delete;
  TabDragState& operator=(const TabDragState&) = delete;

  // A row's drag start: the row's page becomes the dragged tab and the
  // controller's drag begins; nothing happens for a row whose page was not
  // found. Whether it began.
  bool beginDrag(std::optional<WindowId> page, TabDragController& controller);
  void clear();

  Published<std::optional<int>> dropIndex;
  Published<std::optional<WindowId>> dragId;

 private:
  Subscriptions subscriptions_;
};

}  // namespace vorlix
