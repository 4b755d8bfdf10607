#pragma once

// What the version and help actions print.

#include "base/Error.h"
#include "base/Writer.h"
#include "cli/BuildInfo.h"

namespace nimbrel::cli {

// The name and version (a link to the commit when `terminal`), the versions
// and the build's configuration. The writer's error.
[[nodiscard]] Result<void> writeVersion(input::Writer& out, const BuildInfo& info, bool terminal) noexcept;

// How to run the program, and every action as a "  +name" line. The writer's
// error.
[[nodiscard]] Result<void> writeUsage(input::Writer& out) noexcept;

}  // namespace nimbrel::cli
