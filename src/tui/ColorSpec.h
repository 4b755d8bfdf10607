#pragma once

// The colour text of a terminal's colour report: "rgb:RRrr/GGgg/BBbb".

#include <string_view>

#include "base/Error.h"
#include "tui/Event.h"

namespace nimbrel::tui {

// "rgb:" and three components of four hexadecimal digits separated by "/";
// each channel is the component's low byte (its third and fourth digits).
// Any other shape is InvalidColorSpec, a non-hexadecimal digit
// InvalidCharacter.
[[nodiscard]] Result<Rgb> parseColorSpec(std::string_view text) noexcept;

}  // namespace nimbrel::tui
