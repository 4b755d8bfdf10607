/*
 * Looks up an environment variable's exact text in the table of launch source texts.
 */
#include "base/LaunchSource.h"

#include <algorithm>

namespace vorlix {

LaunchSource launchSource(const Environment& environment) {
  const std::optional<std::string_view> source = environment.variable("VORLIX_MAC_LAUNCH_SOURCE");
  if (!source) return LaunchSource::cli;
  const auto found = std::ranges::find(launchSourceTexts, *source);
  if (found == launchSourceTexts.end()) return LaunchSource::app;
  // The position in the table is the enum value, so both keep one order: "tool-run" at index 2
  // gives `toolRun`.
  return static_cast<LaunchSource>(found - launchSourceTexts.begin());
}

}  // namespace vorlix
