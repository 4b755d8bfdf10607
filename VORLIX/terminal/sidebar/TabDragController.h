#pragma once

// The one tab drag of the process: which page's row is being dragged, and
// the end monitor that ends the drag one main-queue turn after the left
// mouse button goes up, wherever that happens. Drop targets accept a drag
// only into the list of the dragged page's own frame. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "base/NotificationCenter.h"
#include "base/TabGroup.h"
#include "base/WindowId.h"

namespace vorlix {

// Names the tab group of the list a drop target belongs to; null for a list
// whose page is in no frame.
using HostTabGroup = std::function<const TabGroup*()>;

// What a drop target proposes for a drag hovering over it.
enum class TabDropProposal : std::uint8_t { move, cancel };

class TabDragController {
 public:
  // Posted with no sender when a drag has ended.
  static constexpr std::string_view didEnd = "TabDragControllerDidEnd";

  explicit TabDragController(NotificationCenter& center = NotificationCenter::shared());
  TabDragController(const TabDragController&) = delete;
  TabDragController& operator=(const TabDragController&) = delete;

  static TabDragController& shared();

  // Where didEnd is posted.
  NotificationCenter& center() const { return center_; }

  // The dragged page, held by its id: a page freed or moved meanwhile is
  // found in no group, or in another, and no longer counts as in the host.
  std::optional<WindowId> draggingWindow() const { return dragging_; }
  bool hasEndMonitor() const { return end_monitor_; }

  // Installs the end monitor; one still installed is replaced, not added
  // to, so a release ends the drag once.
  void beginDrag(WindowId window);
  // The left mouse button went up: the installed monitor, if any, ends the
  // drag on a later turn of the main queue.
  void leftMouseUp();
  // Removes the monitor, forgets the page and posts didEnd.
  void endDrag();

  // Whether the drag is of a page of the host's group.
  bool isDragInHost(const HostTabGroup& hostTabGroup) const;

 private:
  NotificationCenter& center_;
  std::optional<WindowId> dragging_;
  bool end_monitor_ = false;
  // Lets a queued end notice that the controller is gone.
  std::shared_ptr<TabDragController> self_{this, [](TabDragController*) {}};
};

}  // namespace vorlix
