#pragma once

// The core's version: the release number, and the version string programs
// in the terminal and the child's environment see, which names the commit
// the build is made from.

#include <string_view>

namespace nimbrel {

inline constexpr std::string_view core_version = "0.1.0";

// The version of the application the core is built into, "0.1.134".
std::string_view applicationVersion() noexcept;

// The short hash of the commit the build is made from, 9 hexadecimal digits.
std::string_view buildCommit() noexcept;

// The release number, "-HEAD-+" and the commit: "0.1.0-HEAD-+0123abcde".
std::string_view coreVersionString() noexcept;

}  // namespace nimbrel
