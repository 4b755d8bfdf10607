#pragma once

// The one configuration file to name when the user is to edit it: the file
// that exists, the application-support one first, or else the
// application-support path where a new file belongs.

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/AllocatedPath.h"
#include "platform/Environment.h"

namespace nimbrel::config {

// A file exists here when it opens for reading. The errors of building the
// default paths (config/DefaultFilePath.h).
[[nodiscard]] Result<platform::AllocatedPath> preferredDefaultFilePath(
    Allocator& allocator, const platform::Environment& environment) noexcept;

}  // namespace nimbrel::config
