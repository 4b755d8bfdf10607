#pragma once

// The colours a cell shows, before any highlight, and the configured colours
// that may follow them ("cell-foreground", "cell-background"). Shared by the
// cells, the cursor and the selection, which all pick among the same forms.

#include <optional>

#include "config/BoldColor.h"
#include "config/Color.h"
#include "terminal/Cell.h"
#include "terminal/ColorSet.h"
#include "terminal/Style.h"

namespace nimbrel::renderer {

struct ShownColors {
  terminal::Rgb foreground{};
  terminal::Rgb background{};
};

// The configured bold colour in the terminal's terms.
std::optional<terminal::BoldColor> boldColorOf(const std::optional<config::BoldColor>& bold) noexcept;

// What `cell` shows in `style`: its text colour and its background (the
// default background when it has none), swapped for an inverse cell.
ShownColors shownColors(const terminal::Cell& cell, const terminal::Style& style, terminal::Rgb default_background,
                        terminal::Rgb default_foreground, const terminal::Palette& palette,
                        const std::optional<terminal::BoldColor>& bold) noexcept;

// A configured terminal colour: its own colour, or one of the cell's.
terminal::Rgb resolve(const config::TerminalColor& color, const ShownColors& cell) noexcept;

}  // namespace nimbrel::renderer
