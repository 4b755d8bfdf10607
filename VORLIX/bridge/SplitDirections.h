#pragma once

// Which split to focus, and which way a split's divider moves.

#include <cstdint>
#include <optional>

namespace vorlix {

enum class SplitFocusDirection : std::uint8_t { previous, next, up, down, left, right };

// The core's goto-split value (0 previous, 1 next, 2 up, 3 left, 4 down,
// 5 right); none for any other.
std::optional<SplitFocusDirection> splitFocusDirectionFromCore(std::int32_t value);

enum class SplitResizeDirection : std::uint8_t { up, down, left, right };

// The core's resize-split value (0 up, 1 down, 2 left, 3 right); none for
// any other.
std::optional<SplitResizeDirection> splitResizeDirectionFromCore(std::int32_t value);

}  // namespace vorlix
