/*
 * Both values are coarsened before the comparison with the stored ones, so smaller jitter neither
 * writes nor emits.
 */
#include "terminal/runtime/TabRuntimeStats.h"

#include <cmath>

namespace vorlix {

void TabRuntimeStats::update(double percent, std::uint64_t bytes) {
  const double rounded = std::round(percent * 10) / 10;
  if (cpuPercent.get() != rounded) {
    cpuPercent.set(rounded);
    changed.emit();
  }
  // Clears the low 20 bits: 3,500,000 becomes 3,145,728.
  const std::uint64_t whole = bytes & ~std::uint64_t{0xFFFFF};
  if (rss.get() != whole) {
    rss.set(whole);
    changed.emit();
  }
}

}  // namespace vorlix
