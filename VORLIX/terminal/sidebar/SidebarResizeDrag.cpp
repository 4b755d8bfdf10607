/*
 * Sums pointer steps in `pending_` and hands the sum to `moved`, at intervals while dragging and
 * once more on release, before `ended`.
 */
#include "terminal/sidebar/SidebarResizeDrag.h"

#include <utility>

namespace vorlix {

// The clock starts at the press, so the first report waits a full interval too.
SidebarResizeDrag::SidebarResizeDrag(double x, Handlers handlers, MainQueue& queue)
    : handlers_(std::move(handlers)), queue_(queue), last_x_(x), last_report_(queue.now()) {}

void SidebarResizeDrag::dragTo(double x) {
  pending_ += x - last_x_;
  last_x_ = x;
  // Steps of 3 and -3 within one interval cancel out and report nothing.
  if (pending_ != 0 && queue_.now() - last_report_ >= reportInterval) report();
}

void SidebarResizeDrag::release() {
  if (pending_ != 0) report();
  if (handlers_.ended) handlers_.ended();
}

void SidebarResizeDrag::report() {
  // Emptied before the handler runs, so a nested call can't report the same distance again.
  const double distance = std::exchange(pending_, 0);
  last_report_ = queue_.now();
  if (handlers_.moved) handlers_.moved(distance);
}

}  // namespace vorlix
