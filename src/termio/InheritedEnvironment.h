#pragma once

// The environment a new surface's child inherits from the application,
// before the terminal adds its own variables.

#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "termio/EnvMap.h"

namespace nimbrel::termio {

// The process's variables, "NAME=value" each, as the C library keeps them.
std::span<const char* const> processVariables() noexcept;

// A random nonzero number naming a new surface. The system's error when no
// random bytes can be had.
[[nodiscard]] Result<std::uint64_t> newSurfaceId() noexcept;

// Every variable of `variables` (a name without "=" is skipped), without
// those that must not reach the child: the launcher's variables and the
// core's own log switch. NIMBREL_SURFACE_ID names the surface, "0x" and 16
// lower-case hexadecimal digits. OutOfMemory.
[[nodiscard]] Result<EnvMap> inheritedEnvironment(Allocator& allocator, std::span<const char* const> variables,
                                                  std::uint64_t surface_id) noexcept;

}  // namespace nimbrel::termio
