#pragma once

// Where the application's MCP server listens: "mcp-server" + the build's
// instance suffix + ".sock" in the data folder, made to fit a socket
// address. Panes are told this path, and the server binds it.

#include <filesystem>

#include "base/Environment.h"

namespace vorlix {

std::filesystem::path mcpServerSocketPath(const Environment& environment);

}  // namespace vorlix
