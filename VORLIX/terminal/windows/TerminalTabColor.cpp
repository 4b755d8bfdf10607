/*
 * Maps tab colours to their names, display values and swatch glyphs. Names and values come from
 * one table indexed by the colour's raw value, so its rows must keep the order of the enumeration.
 */
#include "terminal/windows/TerminalTabColor.h"

namespace vorlix {

namespace {

struct TabColorEntry {
  std::string_view name;
  std::optional<Rgba> color;
};

// Our own sRGB values, distinct from each other and from white and black;
// teal shows as mint.
constexpr std::array<TabColorEntry, allTerminalTabColors.size()> entries{{
    {"None", std::nullopt},
    {"Blue", Rgba{0.00, 0.48, 1.00}},
    {"Purple", Rgba{0.69, 0.32, 0.87}},
    {"Pink", Rgba{1.00, 0.18, 0.33}},
    {"Red", Rgba{1.00, 0.23, 0.19}},
    {"Orange", Rgba{1.00, 0.58, 0.00}},
    {"Yellow", Rgba{1.00, 0.80, 0.00}},
    {"Green", Rgba{0.20, 0.78, 0.35}},
    {"Teal", Rgba{0.00, 0.78, 0.75}},
    {"Graphite", Rgba{0.56, 0.56, 0.58}},
}};

// Does no range check: an integer from outside has to pass through terminalTabColorFromRaw first.
const TabColorEntry& entry(TerminalTabColor color) { return entries[static_cast<std::size_t>(rawValue(color))]; }

}  // namespace

std::optional<TerminalTabColor> terminalTabColorFromRaw(int raw) {
  // With ten colours 9 is graphite and 10 gives nothing; the check comes before the cast.
  if (raw < 0 || raw >= static_cast<int>(allTerminalTabColors.size())) return std::nullopt;
  return static_cast<TerminalTabColor>(raw);
}

std::string_view displayName(TerminalTabColor color) { return entry(color).name; }

std::optional<Rgba> displayColor(TerminalTabColor color) { return entry(color).color; }

TabColorSwatchGlyph swatchGlyph(TerminalTabColor color, bool isSelected) {
  // None has no colour to fill with, so it is drawn as a ring.
  if (color == TerminalTabColor::none) return isSelected ? TabColorSwatchGlyph::slashedRing : TabColorSwatchGlyph::ring;
  return isSelected ? TabColorSwatchGlyph::checkedCircle : TabColorSwatchGlyph::filledCircle;
}

}  // namespace vorlix
