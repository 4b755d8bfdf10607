/*
 * Works out the colours a cell shows and picks among them for configured colours. shownColors
 * gives the pair after any inverse swap, and resolve takes that pair, so "cell-foreground" on an
 * inverse cell means its background colour.
 */
#include "renderer/CellColors.h"

#include <variant>

namespace nimbrel::renderer {
namespace {

terminal::Rgb rgbOf(const config::Color& color) noexcept { return {color.r, color.g, color.b}; }

}  // namespace

std::optional<terminal::BoldColor> boldColorOf(const std::optional<config::BoldColor>& bold) noexcept {
  if (!bold) return std::nullopt;
  if (const auto* color = std::get_if<config::Color>(&bold->value)) {
    return terminal::BoldColor{terminal::BoldColor::Kind::color, rgbOf(*color)};
  }
  // Any configured value that is not a colour means bright; the colour field is then left at its
  // default.
  return terminal::BoldColor{terminal::BoldColor::Kind::bright, {}};
}

ShownColors shownColors(const terminal::Cell& cell, const terminal::Style& style, terminal::Rgb default_background,
                        terminal::Rgb default_foreground, const terminal::Palette& palette,
                        const std::optional<terminal::BoldColor>& bold) noexcept {
  const terminal::Rgb foreground = style.fgColor(default_foreground, palette, bold);
  const terminal::Rgb background = style.bgColor(cell, palette).value_or(default_background);
  // The swap comes after the defaults are filled in, so an inverse cell without a background gets
  // the default background as its text colour.
  if (style.flags.has(terminal::Style::Flag::inverse)) return {background, foreground};
  return {foreground, background};
}

terminal::Rgb resolve(const config::TerminalColor& color, const ShownColors& cell) noexcept {
  if (const auto* own = std::get_if<config::Color>(&color.value)) return rgbOf(*own);
  if (std::holds_alternative<config::TerminalColor::CellForeground>(color.value)) return cell.foreground;
  return cell.background;
}

}  // namespace nimbrel::renderer
