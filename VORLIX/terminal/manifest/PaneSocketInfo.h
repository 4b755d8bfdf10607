#pragma once

// How a pane's processes reach the application's MCP server: the socket's
// path and this launch's token, which clients present on it. The server
// installs its own answer; until it does, the stand-in gives the path the
// server binds and a token made once per process. Main thread.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "base/SystemRandom.h"

namespace vorlix {

class PaneSocketInfo {
 public:
  virtual ~PaneSocketInfo() = default;

  virtual std::filesystem::path socketPath() const = 0;
  virtual std::string socketToken() const = 0;

  // The installed one, else the stand-in.
  static const PaneSocketInfo& shared();
  // None puts the stand-in back. The caller keeps it alive while installed.
  static void install(const PaneSocketInfo* info);
};

// Fills all of the span with random bytes; false when the source failed.
using RandomBytes = std::function<bool(std::span<std::uint8_t>)>;

// 32 random bytes as 64 lower-case hexadecimal digits; two new UUIDs'
// texts without their hyphens when the random source fails.
std::string makeLocalToken(const RandomBytes& random = systemRandomBytes);

}  // namespace vorlix
