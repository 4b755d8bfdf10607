#pragma once

// The rasteriser's broken invariants: states that valid input never reaches.

#include <string_view>

namespace nimbrel::raster {

// Logs `message` as an error and stops the process.
[[noreturn]] void fatal(std::string_view message) noexcept;

}  // namespace nimbrel::raster
