#pragma once

// How the cursor is drawn this frame: the surface picks it from the
// terminal's cursor shape, focus, blinking and password input.

#include <cstdint>

namespace nimbrel::renderer {

enum class CursorStyle : std::uint8_t {
  block = 0,
  block_hollow = 1,
  bar = 2,
  underline = 3,
  lock = 4,
};

}  // namespace nimbrel::renderer
