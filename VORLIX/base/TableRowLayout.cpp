/*
 * Shares a row's width among its columns. Surplus goes out in proportion to the natural widths; a
 * shortage comes first out of what columns have above their floors, and once the room is no more
 * than the floors' sum, the floors themselves are scaled down. Callers get one width per column,
 * whichever branch ran.
 */
#include "base/TableRowLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vorlix {

namespace {

// The least a wide column keeps while the table shrinks.
constexpr double floor_width = 52;
constexpr double widest_natural = 220;
constexpr double cell_padding = 12;

std::vector<double> evenly(std::size_t count, double width) {
  return std::vector<double>(count, width / static_cast<double>(count));
}

}  // namespace

std::vector<double> TableRowLayout::distribute(std::size_t count, std::span<const double> natural,
                                               double available) {
  if (count < 1) return {};
  if (natural.size() != count || available <= 0) return evenly(count, std::max(available, 0.0));
  const double sum = std::accumulate(natural.begin(), natural.end(), 0.0);
  if (sum <= 0) return evenly(count, available);
  std::vector<double> widths(count);
  if (available >= sum) {
    for (std::size_t i = 0; i < count; ++i) widths[i] = natural[i] + (available - sum) * natural[i] / sum;
    return widths;
  }
  std::vector<double> floors(count);
  // A column narrower than 52 is its own floor, so it has no slack to give.
  std::ranges::transform(natural, floors.begin(), [](double width) { return std::min(width, floor_width); });
  const double floor_sum = std::accumulate(floors.begin(), floors.end(), 0.0);
  if (available > floor_sum) {
    const double slack_sum = sum - floor_sum;
    if (slack_sum <= 0) return evenly(count, available);
    for (std::size_t i = 0; i < count; ++i) {
      // Natural 100 and 50 in 110: the floors 52 and 50 leave 8, which the first column's slack
      // takes whole, giving 60 and 50.
      widths[i] = floors[i] + (available - floor_sum) * (natural[i] - floors[i]) / slack_sum;
    }
    return widths;
  }
  for (std::size_t i = 0; i < count; ++i) widths[i] = available * floors[i] / floor_sum;
  return widths;
}

double TableRowLayout::rowWidth(std::optional<double> proposed) const {
  if (proposed && std::isfinite(*proposed) && *proposed > 0) return *proposed;
  return std::accumulate(natural.begin(), natural.end(), 0.0);
}

double naturalColumnWidth(double widestCell) {
  // The cap comes before the padding, so 300 gives 232, not 220.
  return std::min(std::ceil(widestCell), widest_natural) + cell_padding;
}

}  // namespace vorlix
