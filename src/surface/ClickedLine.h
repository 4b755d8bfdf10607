#pragma once

// The line a triple click or a drag by lines takes: through soft wraps, kept
// to the cells of the pin's semantic content, without the blanks at its ends.

#include <array>
#include <optional>
#include <span>

#include "terminal/Screen.h"

namespace nimbrel::surface {

inline constexpr std::array<char32_t, 3> line_blanks = {0, U' ', U'\t'};

// None when the line is blank, unless `trimmed` is false.
inline std::optional<terminal::Selection> clickedLine(const terminal::Screen& screen, const terminal::Pin& pin,
                                                      bool trimmed = true) noexcept {
  return screen.selectLine(
      {.pin = pin,
       .whitespace = trimmed ? std::optional<std::span<const char32_t>>(line_blanks) : std::nullopt,
       .semantic_prompt_boundary = true});
}

}  // namespace nimbrel::surface
