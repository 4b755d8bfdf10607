#pragma once

// The end of +show-face's message for a --style value it does not know: the
// style names the option takes.

#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::cli::showFace {

// For the field "style", ", valid values are: regular, bold, italic,
// bold_italic"; for any other field nothing. Only the writer's error.
[[nodiscard]] Result<void> styleHint(std::string_view field, input::Writer& out) noexcept;

}  // namespace nimbrel::cli::showFace
