#pragma once

// What one host offers to tools, and the sentence a tool call gets in place
// of running when its host lacks what the tool needs. The peers that read
// these sentences (outside MCP clients, models) get them word for word.
//
// On Linux the application runs as `macOSApp`, so nothing is refused by
// platform there; a tool whose desktop service Linux lacks fails on its own.

#include <optional>
#include <set>
#include <string>

#include "agent/core/ToolPlatform.h"

namespace vorlix {

struct HostCapabilities {
  std::set<ToolPlatform> platforms;
  HostKind kind = HostKind::macOSApp;

  // Each made once. All five platforms.
  static const HostCapabilities& macOSApp();
  // universal and terminalPane.
  static const HostCapabilities& headlessDaemon();
  // universal, terminalPane and browserEngine.
  static const HostCapabilities& headlessDaemonWithBrowser();
  // universal and terminalPane.
  static const HostCapabilities& gtkApp();

  // None when the host offers the platform, else what the call gets instead.
  std::optional<std::string> refusal(ToolPlatform platform) const;

  friend bool operator==(const HostCapabilities&, const HostCapabilities&) = default;
};

}  // namespace vorlix
