#include "bridge/FocusHandOver.h"

#include <chrono>
#include <utility>

#include "base/MainQueue.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix {

void focusSurfaceView(std::shared_ptr<SurfaceViewModel> pane, std::shared_ptr<FocusPort> from,
                      std::optional<double> delay) {
  constexpr double lastDelay = 0.5, firstDelay = 0.05;
  if (delay && *delay >= lastDelay) return;
  const double nextDelay = delay ? *delay * 2 : firstDelay;
  // Held weakly: a pane closed while waiting for its window must not keep
  // its surface and its shell alive until the last try.
  auto attempt = [weak = std::weak_ptr(pane), from, nextDelay] {
    const std::shared_ptr<SurfaceViewModel> target = weak.lock();
    if (!target) return;
    const std::shared_ptr<FocusPort>& view = target->focusPort;
    if (!view || !view->hasWindow()) return focusSurfaceView(target, from, nextDelay);
    if (from) from->resignFirstResponder();
    view->makeFirstResponder();
  };
  MainQueue& queue = MainQueue::shared();
  if (!delay) return queue.post(std::move(attempt));
  queue.postAfter(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(*delay)),
                  std::move(attempt));
}

}  // namespace vorlix
