/*
 * Picks the background, text colour and alphas a cell is drawn with. A caller finds what lies over
 * a column with highlightKind and hands the result to cellDrawColors, which takes the colours from
 * chooseColors and the background's alpha from backgroundAlpha. The two are decided separately, so
 * a background can carry a colour and still be fully transparent. Nothing is kept between calls.
 */
#include "renderer/CellStyle.h"

#include "renderer/CellColors.h"

namespace nimbrel::renderer {
namespace {

using terminal::Cell;
using terminal::Rgb;
using Flag = terminal::Style::Flag;

constexpr char32_t full_block = 0x2588;

// The tag is tested first, so the codepoint is compared just for cells that hold one.
bool isFullBlock(const Cell& cell) {
  const Cell::ContentTag tag = cell.contentTag();
  return (tag == Cell::ContentTag::codepoint || tag == Cell::ContentTag::codepoint_grapheme) &&
         cell.codepoint() == full_block;
}

std::array<std::uint8_t, 3> bytesOf(Rgb color) { return {color.r, color.g, color.b}; }

// An empty background means the cell has none of its own, and the default one is filled in later.
struct Chosen {
  std::optional<Rgb> background;
  Rgb text;
};

Chosen chooseColors(const Cell& cell, const terminal::Style& style, HighlightKind kind,
                    const terminal::RenderSnapshot::Colors& colors, const CellColorSettings& settings) {
  const Rgb foreground = style.fgColor(colors.foreground, colors.palette, settings.bold);
  const std::optional<Rgb> background = style.bgColor(cell, colors.palette);
  // What "cell-foreground" and "cell-background" stand for.
  const auto shown = [&] {
    return shownColors(cell, style, colors.background, colors.foreground, colors.palette, settings.bold);
  };
  switch (kind) {
    case HighlightKind::none: {
      const bool inverse = style.flags.has(Flag::inverse);
      // Inverse and full block each put the foreground behind the cell, and together they cancel
      // out: an inverse full block keeps its own background.
      return {inverse != isFullBlock(cell) ? std::optional(foreground) : background,
              inverse ? background.value_or(colors.background) : foreground};
    }
    case HighlightKind::selection:
      // Each unset colour falls back to the opposite default, ignoring the cell's own colours.
      return {settings.selection_background ? resolve(*settings.selection_background, shown()) : colors.foreground,
              settings.selection_foreground ? resolve(*settings.selection_foreground, shown()) : colors.background};
    case HighlightKind::search_match:
      return {resolve(settings.search_background, shown()), resolve(settings.search_foreground, shown())};
    case HighlightKind::selected_search_match:
      return {resolve(settings.search_selected_background, shown()),
              resolve(settings.search_selected_foreground, shown())};
  }
  return {background, foreground};
}

std::uint8_t backgroundAlpha(const Cell& cell, const terminal::Style& style, HighlightKind kind,
                             const terminal::RenderSnapshot::Colors& colors, const CellColorSettings& settings) {
  // Highlights and inverse stay opaque whatever the opacity settings say. A full block does not
  // count here: without a background of its own it gets the foreground colour at alpha 0.
  if (kind != HighlightKind::none || style.flags.has(Flag::inverse)) return 255;
  if (!style.bgColor(cell, colors.palette)) return 0;
  if (!settings.background_opacity_cells) return 255;
  return opacityByte(settings.background_opacity);
}

}  // namespace

std::uint8_t opacityByte(double opacity) noexcept {
  // Written as a negation so that NaN, which fails every comparison, ends up here too.
  if (!(opacity > 0)) return 0;
  // The upper bound is tested before the cast, which is undefined for values a byte cannot hold.
  // 0.999 gives 254.7 and so 254.
  return opacity >= 1 ? 255 : std::uint8_t(opacity * 255);
}

HighlightKind highlightKind(const terminal::RenderSnapshot::SnapshotRow& row, std::uint16_t x) noexcept {
  // Testing x first keeps x - 1 from wrapping below zero.
  const bool tail = x > 0 && row.cells[x].wide() == Cell::Wide::spacer_tail;
  const std::uint16_t column = tail ? std::uint16_t(x - 1) : x;
  // Both ends are inclusive. The selection wins over search matches, and among those the first in
  // the list that covers the column wins.
  if (row.selection && row.selection->start <= column && column <= row.selection->end) {
    return HighlightKind::selection;
  }
  for (const auto& highlight : row.highlights) {
    if (highlight.start <= column && column <= highlight.end) {
      return highlight.tag != 0 ? HighlightKind::selected_search_match : HighlightKind::search_match;
    }
  }
  return HighlightKind::none;
}

CellDrawColors cellDrawColors(const Cell& cell, const terminal::Style& style, HighlightKind kind,
                              const terminal::RenderSnapshot::Colors& colors,
                              const CellColorSettings& settings) noexcept {
  const Chosen chosen = chooseColors(cell, style, kind, colors, settings);
  const Rgb background = chosen.background.value_or(colors.background);
  return {
      .background = {background.r, background.g, background.b, backgroundAlpha(cell, style, kind, colors, settings)},
      .text = bytesOf(chosen.text),
      .text_alpha = style.flags.has(Flag::faint) ? settings.faint_alpha : std::uint8_t(255),
  };
}

}  // namespace nimbrel::renderer
