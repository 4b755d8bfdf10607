/*
 * Applies its rules in order and the first that fits decides: the name, then the first argument,
 * then the environment.
 */
#include "cli/CommandLineInvocation.h"

#include <algorithm>
#include <array>

#include "base/AsciiText.h"

namespace vorlix {
namespace {

constexpr std::array<std::string_view, 6> tool_options{"-h", "--help", "-v", "--version", "--install", "--uninstall"};

}  // namespace

bool isCommandLineInvocation(std::string_view invokedName, std::span<const std::string> arguments,
                             const Environment& environment) {
  if (asciiLowercased(invokedName) != "vorlix" || arguments.empty()) return false;
  const std::string_view first = arguments.front();
  // Stands before the empty-environment rule, so "+version" is refused there too.
  if (first.starts_with('+') || first.starts_with("-psn_")) return false;
  if (std::ranges::find(tool_options, first) != tool_options.end()) return true;
  if (environment.variables.empty()) return true;
  // With the source "app", "--font-size=13" is a launch but "status" is still a call; an empty
  // word has no dash and counts as a call.
  return !first.starts_with('-') || environment.variable("VORLIX_MAC_LAUNCH_SOURCE") != "app";
}

}  // namespace vorlix
