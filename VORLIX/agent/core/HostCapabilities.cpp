#include "agent/core/HostCapabilities.h"

namespace vorlix {

const HostCapabilities& HostCapabilities::macOSApp() {
  static const HostCapabilities capabilities{{allToolPlatforms.begin(), allToolPlatforms.end()}, HostKind::macOSApp};
  return capabilities;
}

const HostCapabilities& HostCapabilities::headlessDaemon() {
  static const HostCapabilities capabilities{{ToolPlatform::universal, ToolPlatform::terminalPane},
                                             HostKind::headlessDaemon};
  return capabilities;
}

const HostCapabilities& HostCapabilities::headlessDaemonWithBrowser() {
  static const HostCapabilities capabilities{
      {ToolPlatform::universal, ToolPlatform::terminalPane, ToolPlatform::browserEngine}, HostKind::headlessDaemon};
  return capabilities;
}

const HostCapabilities& HostCapabilities::gtkApp() {
  static const HostCapabilities capabilities{{ToolPlatform::universal, ToolPlatform::terminalPane}, HostKind::gtkApp};
  return capabilities;
}

std::optional<std::string> HostCapabilities::refusal(ToolPlatform platform) const {
  if (platforms.contains(platform)) return std::nullopt;
  const std::string description(hostKindDescription(kind));
  switch (platform) {
    case ToolPlatform::universal: return "This host offers no tools.";
    case ToolPlatform::terminalPane: return "This host has no terminal panes.";
    case ToolPlatform::macOSDesktop:
      return "Desktop automation (accessibility, AppleScript, app control, "
             "synthetic input, screen capture) is macOS-only and " +
             description + ". There is no macOS desktop to act on.";
    case ToolPlatform::browserEngine: return "The in-app browser isn't available on this host.";
    case ToolPlatform::macOSApp: return "This tool needs the macOS app's own interface and " + description + ".";
  }
  return std::nullopt;
}

}  // namespace vorlix
