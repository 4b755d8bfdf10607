#pragma once

// Where the progress notifications of one MCP tool call go: the progress
// token and the transport it came on. The MCP server's calls make the
// sinks; nothing makes one before that server sends progress, so a call's
// sink is empty until then.

namespace vorlix {

class MCPProgressSink {
 public:
  virtual ~MCPProgressSink() = default;
};

}  // namespace vorlix
