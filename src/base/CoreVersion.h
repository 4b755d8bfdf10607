#pragma once

// The core's version, as programs in the terminal and the child's
// environment see it.

#include <string_view>

namespace nimbrel {

inline constexpr std::string_view core_version = "0.1.0";

}  // namespace nimbrel
