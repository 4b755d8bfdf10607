#pragma once

// The user's home directory.

#include <optional>
#include <span>
#include <string_view>

#include "base/Error.h"
#include "platform/Environment.h"

namespace nimbrel::platform {

// "HOME" when it is set, else the home directory of the user's account entry,
// placed in `buffer`. Nothing when no home directory is known; BufferTooSmall
// when it does not fit.
[[nodiscard]] Result<std::optional<std::string_view>> homeDir(const Environment& environment,
                                                              std::span<char> buffer) noexcept;

// `path`, which starts with "~", with the home directory in place of the "~",
// composed in `buffer`. HomeDetectionFailed when no home directory is known;
// BufferTooSmall when the result does not fit.
[[nodiscard]] Result<std::string_view> underHome(std::string_view path, const Environment& environment,
                                                 std::span<char> buffer) noexcept;

}  // namespace nimbrel::platform
