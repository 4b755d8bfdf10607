#pragma once

// The CPU and memory of a pane's process tree, coarsened so that a sample
// changes them only when a reader could see the difference: CPU to tenths
// of a percent of one core, memory to whole MiB. Main thread.

#include <cstdint>

#include "base/Published.h"
#include "base/Signal.h"

namespace vorlix {

class TabRuntimeStats {
 public:
  TabRuntimeStats() = default;
  TabRuntimeStats(const TabRuntimeStats&) = delete;
  TabRuntimeStats& operator=(const TabRuntimeStats&) = delete;

  // CPU rounded to one decimal, halves away from zero; memory rounded down
  // to a multiple of 1,048,576 bytes. Each only when it changes.
  void update(double cpuPercent, std::uint64_t rss);

  // May exceed 100 on several cores, at most 999.
  Published<double> cpuPercent{0};
  Published<std::uint64_t> rss{0};
  // Emitted once for each property that changed.
  Signal<> changed;
};

}  // namespace vorlix
