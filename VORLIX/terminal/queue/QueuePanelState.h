#pragma once

// What the Queue panel keeps beside its model while it is shown (the help
// disclosure, a file drag hovering, the row being dragged and the drop
// position it points at) and the panel's actions that are more than one
// call of the model: whether the draft can be queued, the banner it shows,
// editing and running an entry straight through the queue, reordering by
// dragging within a pane and attaching dropped files in drop order. Main
// thread; answers of drops may come on any thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/MainQueue.h"
#include "base/UUID.h"
#include "terminal/queue/QueueSidebarViewModel.h"
#include "terminal/sidebar/UUIDDropDelegate.h"

namespace vorlix {

class QueuePanelState {
 public:
  // What a dropped file offers.
  static constexpr std::string_view fileURLType = "public.file-url";
  // How long a row drag that never drops keeps its row dimmed.
  static constexpr std::chrono::seconds staleDragDelay{4};
  static constexpr double draggedRowOpacity = 0.4;

  explicit QueuePanelState(QueueSidebarViewModel& model, MainQueue& queue = MainQueue::shared());
  ~QueuePanelState();
  QueuePanelState(const QueuePanelState&) = delete;
  QueuePanelState& operator=(const QueuePanelState&) = delete;

  QueueSidebarViewModel& model() const { return model_; }

  bool helpExpanded = false;
  bool isDropTargeted = false;
  std::optional<UUID> draggingId;
  std::optional<std::int64_t> dropIndex;
  // Called when the drag marks change on a later turn.
  std::function<void()> marksChanged;

  bool hasFocusedPane() const { return model_.focusedPane() != nullptr; }
  bool canQueue() const;
  std::string targetText() const;
  // The model's notice, when it is about the focused pane.
  std::optional<QueueSidebarViewModel::AbortNotice> shownAbortNotice() const;

  // The edited text of `rowEntry`, its flags kept; nothing once it left.
  void applyEdit(const TerminalCommandQueue::Entry& rowEntry, std::string text);
  // Types the focused pane's head now, stop-on-error or not.
  void runNextNow();

  // Marks the entry dragged and gives the payload: its id's text.
  std::string beginDrag(const QueueSidebarViewModel::UnifiedEntry& unified);
  void clearStaleDrag(const UUID& id);
  // `target` is a position in the listed entries, or their count for the
  // end of the list; only a place in the entry's own pane moves it.
  void commitMove(const UUID& id, std::int64_t target);
  // The drop target at `target`, over this state's marks.
  UUIDDropDelegate dropDelegate(std::int64_t target);
  double rowOpacity(std::size_t position) const;
  bool rowMarkShown(std::size_t position) const;
  bool endMarkShown() const;

  // Keeps the items offering a file URL and attaches the URLs they give,
  // in drop order, once all have answered; false when none offers one.
  bool handleFileDrop(const std::vector<DropItemProvider>& items);

 private:
  using Alive = std::shared_ptr<QueuePanelState*>;

  bool isDragged(std::size_t position) const;

  QueueSidebarViewModel& model_;
  MainQueue& queue_;
  Alive alive_;
};

}  // namespace vorlix
