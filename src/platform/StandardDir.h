#pragma once

// The per-user folders that the platform names for an application's files:
// here the XDG data folder stands for the application-support folder and the
// XDG cache folder for the caches folder.

#include <cstdint>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/AllocatedPath.h"
#include "platform/Environment.h"

namespace nimbrel::platform {

enum class StandardFolder : std::uint8_t { application_support, caches };

// The folder followed by `first` and `second`, joined as AllocatedPath::join
// joins. The folder itself is made when missing, with its missing parents,
// open to the user alone; nothing below it is made. AppleAPIFailed when the
// folder cannot be found, is not absolute or cannot be made; OutOfMemory.
[[nodiscard]] Result<AllocatedPath> standardDir(Allocator& allocator, const Environment& environment,
                                                StandardFolder folder, std::string_view first,
                                                std::string_view second) noexcept;

}  // namespace nimbrel::platform
