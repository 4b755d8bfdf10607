#pragma once

// One drag of a sidebar's resize handle, from press to release: the
// horizontal distances moved are summed and reported at most once per
// `reportInterval`, so that a quick drag relayouts at most 60 times a second;
// the release reports what is left and then ends the drag. Main thread.

#include <chrono>
#include <functional>

#include "base/MainQueue.h"

namespace vorlix {

class SidebarResizeDrag {
 public:
  static constexpr std::chrono::nanoseconds reportInterval = std::chrono::nanoseconds(std::chrono::seconds(1)) / 60;

  struct Handlers {
    std::function<void(double distance)> moved;
    std::function<void()> ended;
  };

  // `x`: where the press was, in window coordinates.
  SidebarResizeDrag(double x, Handlers handlers, MainQueue& queue = MainQueue::shared());

  void dragTo(double x);
  void release();

 private:
  void report();

  Handlers handlers_;
  MainQueue& queue_;
  double last_x_;
  double pending_ = 0;
  std::chrono::steady_clock::time_point last_report_;
};

}  // namespace vorlix
