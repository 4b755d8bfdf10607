#pragma once

// The folder of the core's resource files (terminfo entries, themes, ...),
// found once at start-up, and the translations kept beside it.

#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/AllocatedPath.h"
#include "platform/Environment.h"

namespace nimbrel::platform {

// NIMBREL_RESOURCES_DIR when set and not empty (unchecked), else the search
// from the running executable (see findResourcesDirFrom); nothing when the
// executable's path cannot be had. OutOfMemory, NoSpaceLeft.
[[nodiscard]] Result<std::optional<AllocatedPath>> findResourcesDir(Allocator& allocator,
                                                                    const Environment& environment) noexcept;

// Walks up from the canonical path of an executable: the first folder D
// holding D/Contents/Resources/terminfo/78/xterm-nimbrel (a bundle) gives
// D/Contents/Resources/nimbrel, one holding D/share/terminfo/78/xterm-nimbrel
// (an installation prefix) gives D/share/nimbrel. The terminfo folder may use
// the first letter ("x/") in place of its hex code ("78/"), as Debian's tic
// writes it. NoSpaceLeft when a probed path exceeds 1023 bytes.
[[nodiscard]] Result<std::optional<AllocatedPath>> findResourcesDirFrom(Allocator& allocator,
                                                                        std::string_view executable) noexcept;

// Binds the translation domain to the "locale" folder beside the resources
// folder; a failure is a warning, and translations stay unavailable.
void bindTranslations(std::string_view resources_dir) noexcept;

// The translation domain of the core's messages.
inline constexpr const char* translation_domain = "com.tobrennik.nimbrel";

}  // namespace nimbrel::platform
