#pragma once

// Keeps one pane's queue chip in step with its queue: each change notice
// of the pane's queue refreshes it one main-queue turn later, and a
// refresh that finds the entries it last showed rebuilds nothing. The
// shared manager holds one controller per pane of every window. Main
// thread.

#include <memory>
#include <optional>
#include <string>

#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "base/Subscriptions.h"
#include "terminal/addons/PerSurfaceController.h"
#include "terminal/addons/PerSurfaceManager.h"
#include "terminal/queue/QueueOverlayRendering.h"
#include "terminal/queue/TerminalCommandQueue.h"
#include "ui/terminal/addons/TerminalQueueOverlayChip.h"

namespace vorlix::ui {

class TerminalQueueOverlayController final : public PerSurfaceController,
                                             public std::enable_shared_from_this<TerminalQueueOverlayController> {
 public:
  // Made only as a shared object, since its refresh tasks hold it weakly.
  explicit TerminalQueueOverlayController(const std::shared_ptr<SurfaceViewModel>& surface,
                                          TerminalCommandQueue& queue = TerminalCommandQueue::shared(),
                                          NotificationCenter& center = NotificationCenter::shared(),
                                          MainQueue& mainQueue = MainQueue::shared());

  ~TerminalQueueOverlayController() override;

  void refresh() override;
  void teardown() override;

  // The chip while one is shown.
  TerminalQueueOverlayChip* chip() const;
  // The chip's label while one is shown.
  std::optional<std::string> chipLabel() const;

 private:
  void showChip(const std::shared_ptr<SurfaceViewModel>& surface, const std::vector<TerminalCommandQueue::Entry>& entries);
  void removeChip();

  std::weak_ptr<SurfaceViewModel> surface_;
  TerminalCommandQueue& queue_;
  MainQueue& main_queue_;
  // The chip shown, which may go with its host too.
  struct ShownChip;
  std::unique_ptr<ShownChip> chip_;
  QueueOverlayRendering rendering_;
  NotificationBag notifications_;
  bool torn_down_ = false;
};

class TerminalQueueOverlayManager final : public PerSurfaceManager<TerminalQueueOverlayController> {
 public:
  static TerminalQueueOverlayManager& shared();

 private:
  TerminalQueueOverlayManager();
};

// Every change of a window's panes reconciles the shared manager's chips
// with the panes and lets the shared queue forget the panes that have gone.
void installQueueOverlay();

}  // namespace vorlix::ui
