#pragma once

// Small drawing steps shared by the theme browser's panes.

#include <cstdint>
#include <span>

#include "tui/Window.h"

namespace nimbrel::cli::listThemes {

// A cell holding one space in `style`.
inline tui::Cell blank(const tui::Style& style) noexcept { return {.style = style}; }

// One segment printed from (col, row) of the window, clipped by it.
inline void printAt(const tui::Window& window, std::uint16_t row, std::uint16_t col, tui::Segment segment,
                    tui::PrintOptions::Wrap wrap = tui::PrintOptions::Wrap::grapheme) noexcept {
  (void)window.print(std::span(&segment, 1), {.row_offset = row, .col_offset = col, .wrap = wrap});
}

}  // namespace nimbrel::cli::listThemes
