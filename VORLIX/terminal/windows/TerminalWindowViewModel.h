#pragma once

// The state a terminal window shares with its accessories: whether it is
// the main window, whether a pane is zoomed and whether it has a toolbar.
// The window itself is the interface's tab page. Main thread.

#include <memory>

#include "base/MainQueue.h"
#include "base/Published.h"

namespace vorlix {

struct TerminalWindow {
  class BaseViewModel {
   public:
    Published<bool> isMainWindow{true};
  };

  class ViewModel : public BaseViewModel {
   public:
    Published<bool> isSurfaceZoomed{false};
    Published<bool> hasToolbar{false};

    // The accessories' top padding, points.
    double accessoryPadding() const { return hasToolbar.get() ? 9 : 4; }
  };
};

// The window's zoom as its controller reports it. The accessories follow on
// the next turn of the main queue, with the value the window has then.
class SurfaceZoomState {
 public:
  // `queue` none: the shared queue at the time of each change.
  explicit SurfaceZoomState(TerminalWindow::ViewModel& viewModel, MainQueue* queue = nullptr)
      : view_model_(viewModel), queue_(queue) {}

  bool surfaceIsZoomed() const { return *zoomed_; }
  void setSurfaceIsZoomed(bool zoomed) {
    *zoomed_ = zoomed;
    (queue_ != nullptr ? *queue_ : MainQueue::shared()).post([&viewModel = view_model_, current = std::weak_ptr(zoomed_)] {
      if (const std::shared_ptr<bool> zoomed = current.lock()) viewModel.isSurfaceZoomed.set(*zoomed);
    });
  }

 private:
  TerminalWindow::ViewModel& view_model_;
  MainQueue* queue_;
  // Shared so a post outliving the window finds it gone.
  std::shared_ptr<bool> zoomed_ = std::make_shared<bool>(false);
};

}  // namespace vorlix
