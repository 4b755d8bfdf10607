/*
 * Writes seconds alone or minutes with seconds; there is no hour unit, so 3725.5 gives "62m 5s".
 */
#include "terminal/FormatShortDuration.h"

#include <cstdint>

#include <fmt/format.h>

namespace vorlix {

std::string formatShortDuration(double seconds) {
  if (seconds < 60) return fmt::format("{:.0f}s", seconds);
  const auto whole = static_cast<std::int64_t>(seconds);
  return fmt::format("{}m {}s", whole / 60, whole % 60);
}

}  // namespace vorlix
