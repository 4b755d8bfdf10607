#pragma once

// What became of an input event the application delivered: not used (the
// application may use it itself), used, or used to close the surface, which
// may be gone.

#include <cstdint>

namespace nimbrel::surface {

enum class InputEffect : std::uint8_t { ignored = 0, consumed = 1, closed = 2 };

}  // namespace nimbrel::surface
