#pragma once

// The colours one snapshot cell is drawn in: its background record and its
// text colour, after inverse, the full block, bold and faint, and whatever
// highlight lies over it (the selection or a search match).

#include <array>
#include <cstdint>
#include <optional>

#include "config/Color.h"
#include "renderer/CellBg.h"
#include "terminal/RenderSnapshot.h"

namespace nimbrel::renderer {

enum class HighlightKind : std::uint8_t { none, selection, search_match, selected_search_match };

// The configured colours and alphas the choice reads.
struct CellColorSettings {
  std::optional<config::TerminalColor> selection_background;
  std::optional<config::TerminalColor> selection_foreground;
  config::TerminalColor search_background;
  config::TerminalColor search_foreground;
  config::TerminalColor search_selected_background;
  config::TerminalColor search_selected_foreground;
  std::optional<terminal::BoldColor> bold;
  std::uint8_t faint_alpha = 255;
  double background_opacity = 1.0;
  bool background_opacity_cells = false;
};

// An opacity from 0 to 1 as an alpha byte, truncated; anything outside the
// range (NaN included) is clamped to it.
std::uint8_t opacityByte(double opacity) noexcept;

// What lies over column `x` of `row`. The tail of a wide character goes with
// its head.
HighlightKind highlightKind(const terminal::RenderSnapshot::SnapshotRow& row, std::uint16_t x) noexcept;

struct CellDrawColors {
  CellBg background;
  std::array<std::uint8_t, 3> text{};
  std::uint8_t text_alpha = 255;
};

CellDrawColors cellDrawColors(const terminal::Cell& cell, const terminal::Style& style, HighlightKind kind,
                              const terminal::RenderSnapshot::Colors& colors,
                              const CellColorSettings& settings) noexcept;

}  // namespace nimbrel::renderer
