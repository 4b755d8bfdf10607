#pragma once

// How many terminal columns a UTF-8 text takes, measured the way the
// terminal at hand measures it.

#include <cstdint>
#include <string_view>

#include "tui/InputState.h"

namespace nimbrel::tui {

// Invalid UTF-8 counts as one U+FFFD per bad sequence. Saturates at 65535.
[[nodiscard]] std::uint16_t gwidth(std::string_view text, WidthMethod method) noexcept;

}  // namespace nimbrel::tui
