/*
 * Maps the environment variable to a launch source: "tool-run" gives toolRun, an unknown "daemon"
 * gives app, no variable gives cli.
 */
#include "bridge/LaunchSource.h"

namespace vorlix {

LaunchSource launchSource(const Environment& environment) {
  const std::optional<std::string_view> source = environment.variable("VORLIX_MAC_LAUNCH_SOURCE");
  if (!source) return LaunchSource::cli;
  return fromRawValue<LaunchSource>(*source).value_or(LaunchSource::app);
}

}  // namespace vorlix
