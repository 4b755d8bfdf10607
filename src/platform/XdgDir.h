#pragma once

// The per-user base directories of the XDG conventions, so that users can move
// the core's files with the usual environment variables.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/AllocatedPath.h"
#include "platform/Environment.h"

namespace nimbrel::platform {

namespace xdg {

// `data` is where this platform keeps what another would put in its
// application-support folder.
enum class Kind : std::uint8_t { config, cache, state, data };

struct Options {
  // The sub-path below the base directory.
  std::optional<std::string_view> subdir = std::nullopt;
  // A home directory the caller knows: neither the environment nor the account
  // entry is read then.
  std::optional<std::string_view> home = std::nullopt;
};

}  // namespace xdg

// The kind's variable ("XDG_CONFIG_HOME" ...) when it is set and not empty,
// else its default below the home directory (".config" ...), followed by the
// sub-path. An empty HOME is an empty home directory, which leaves a relative
// path. NoHomeDir when no home directory is known; BufferTooSmall when it is
// longer than 1024 bytes; OutOfMemory.
[[nodiscard]] Result<AllocatedPath> xdgDir(Allocator& allocator, const Environment& environment, xdg::Kind kind,
                                           const xdg::Options& options = {}) noexcept;

}  // namespace nimbrel::platform
