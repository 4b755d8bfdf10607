#pragma once

// The boo action: the animation played full screen on the controlling
// terminal until Ctrl+C or Escape.

#include <cstdint>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::cli::boo {

// Unpacks the frames, then plays them; once the terminal is open it is
// given back whatever ends the run. 0, or the errors of unpacking, of
// opening the terminal and of the loop.
[[nodiscard]] Result<std::uint8_t> run(Allocator& allocator) noexcept;

}  // namespace nimbrel::cli::boo
