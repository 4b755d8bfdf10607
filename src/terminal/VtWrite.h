#pragma once

// VT sequences written to an output.

#include <cstdint>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::vt {

// CUP: ESC "[" row ";" column "H", both 1-based. Only the writer's error.
[[nodiscard]] Result<void> writeCursorPosition(input::Writer& writer, std::uint32_t row, std::uint32_t column) noexcept;

}  // namespace nimbrel::vt
