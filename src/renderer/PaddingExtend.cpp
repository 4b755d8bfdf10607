/*
 * Looks through a row for the first reason to keep its backgrounds out of the padding, the row's
 * own marking before its cells.
 */
#include "renderer/PaddingExtend.h"

namespace nimbrel::renderer {
namespace {

using terminal::Cell;

bool isPowerline(char32_t codepoint) {
  return (codepoint >= 0xE0B0 && codepoint <= 0xE0C8) || codepoint == 0xE0CA ||
         (codepoint >= 0xE0CC && codepoint <= 0xE0D2) || codepoint == 0xE0D4;
}

// Asked before codepoint() is read, as a background-colour cell holds a colour and no character.
bool isCodepointCell(const Cell& cell) {
  return cell.contentTag() == Cell::ContentTag::codepoint || cell.contentTag() == Cell::ContentTag::codepoint_grapheme;
}

}  // namespace

bool rowNeverExtendBg(const terminal::Row& row, std::span<const Cell> cells, std::span<const terminal::Style> styles,
                      const terminal::Palette& palette, terminal::Rgb default_background) noexcept {
  if (row.semanticPrompt() != terminal::Row::SemanticPrompt::none) return true;
  // Indexes `styles` alongside `cells`, so it must be at least as long.
  for (std::size_t x = 0; x < cells.size(); ++x) {
    const Cell& cell = cells[x];
    if (isCodepointCell(cell) && isPowerline(cell.codepoint())) return true;
    // A background cell always has its colour; a text cell without one of
    // its own shows the default.
    const std::optional<terminal::Rgb> background = styles[x].bgColor(cell, palette);
    if (!background || *background == default_background) return true;
  }
  // A row without cells ends here too.
  return false;
}

}  // namespace nimbrel::renderer
