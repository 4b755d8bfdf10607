/*
 * Builds the socket path on each call; fittingSocketURL has the last word, so use the path
 * returned.
 */
#include "platform/MCPServerSocket.h"

#include "base/BundleIdentifier.h"
#include "base/ShortSocketPath.h"
#include "platform/AppDataDirectory.h"

namespace vorlix {

std::filesystem::path mcpServerSocketPath(const Environment& environment) {
  return fittingSocketURL(appDataDirectory(environment) / ("mcp-server" + instanceSuffix() + ".sock"), environment);
}

}  // namespace vorlix
