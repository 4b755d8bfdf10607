#pragma once

// The line +show-face prints for one code point: which face of the grid
// draws it, that the sprites do, or that nothing does.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"
#include "font/SharedGrid.h"
#include "font/Style.h"

namespace nimbrel::cli::showFace {

// A failure as the action tells it: `what`, "error." and the error's name.
// The writer's error.
[[nodiscard]] Result<void> writeFailure(input::Writer& out, std::string_view what, Error error) noexcept;

// Looks the code point (its low 21 bits) up in the grid's resolver and
// reports it on `out`. A face that cannot be had or named is reported on
// `err` with exit status 1; otherwise no status. A stream's write error is
// returned at once.
[[nodiscard]] Result<std::optional<std::uint8_t>> printCodepoint(input::Writer& out, input::Writer& err,
                                                                 font::SharedGrid& grid, font::Style style,
                                                                 std::optional<font::Presentation> presentation,
                                                                 char32_t codepoint) noexcept;

}  // namespace nimbrel::cli::showFace
