#pragma once

#include <cstdint>

namespace vorlix {

// The light or dark look of a window.
enum class Appearance : std::uint8_t { light, dark };

}  // namespace vorlix
