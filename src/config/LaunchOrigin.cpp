#include "config/LaunchOrigin.h"

namespace nimbrel::config {

LaunchOrigin launchOrigin(const platform::Environment& environment, pid_t parent,
                          std::size_t argument_count) noexcept {
  if (environment.variable("VORLIX_MAC_LAUNCH_SOURCE") == "app" || parent == 1) return LaunchOrigin::application;
  const std::optional<std::string_view> terminal_program = environment.variable("TERM_PROGRAM");
  if ((terminal_program && !terminal_program->empty()) || argument_count >= 2) return LaunchOrigin::command_line;
  return LaunchOrigin::application;
}

}  // namespace nimbrel::config
