#include "font/NerdFonts.h"

#include <algorithm>
#include <array>

namespace nimbrel::font {

namespace {

using Align = Constraint::Align;
using Size = Constraint::Size;

struct Range {
  char32_t first, last;
};

// Most icons: as large as one cell's icon height takes them, centred in
// the first cell.
Constraint icon(double x = 0, double y = 0, double width = 1, double height = 1) {
  Constraint constraint;
  constraint.relative_x = x;
  constraint.relative_y = y;
  constraint.relative_width = width;
  constraint.relative_height = height;
  constraint.size = Size::cover_one_cell;
  constraint.align_vertical = Align::center_first_cell;
  constraint.align_horizontal = Align::center_first_cell;
  constraint.max_constraint_width = 2;
  constraint.height = Constraint::Height::icon;
  return constraint;
}

// A powerline separator, reaching a little past its cell.
Constraint separator(Align horizontal) {
  Constraint constraint;
  constraint.pad_top = -0.005;
  constraint.pad_left = -0.03;
  constraint.pad_right = -0.03;
  constraint.pad_bottom = -0.005;
  constraint.max_aspect = 0.7;
  constraint.size = Size::stretch;
  constraint.align_vertical = Align::center_first_cell;
  constraint.align_horizontal = horizontal;
  constraint.max_constraint_width = 1;
  return constraint;
}

Constraint menu() {
  Constraint constraint = icon();
  constraint.pad_top = constraint.pad_left = constraint.pad_right = constraint.pad_bottom = 0.05;
  constraint.size = Size::cover;
  constraint.max_constraint_width = 1;
  return constraint;
}

constexpr Range separators{0xE0B0, 0xE0D7};

// Separators that point or lean left sit against their cell's right edge.
constexpr std::array<char32_t, 15> leaning_left = {0xE0B2, 0xE0B3, 0xE0B6, 0xE0B7, 0xE0BA, 0xE0BB, 0xE0BE, 0xE0BF,
                                                   0xE0C2, 0xE0C3, 0xE0C5, 0xE0C7, 0xE0CA, 0xE0D4, 0xE0D7};

// The icon sets: pomicons, powerline symbols, font awesome extension,
// weather, seti-ui, devicons, codicons, font awesome, font logos,
// octicons, material design, and the power symbols.
constexpr std::array<Range, 14> icon_sets = {{
    {0x23FB, 0x23FE},
    {0x2B58, 0x2B58},
    {0xE000, 0xE00A},
    {0xE0A0, 0xE0A3},
    {0xE200, 0xE2A9},
    {0xE300, 0xE3E3},
    {0xE5FA, 0xE6B7},
    {0xE700, 0xE8EF},
    {0xEA60, 0xEC1E},
    {0xED00, 0xF2FF},
    {0xF300, 0xF381},
    {0xF400, 0xF533},
    {0xF0001, 0xF1AF0},
    {0x2665, 0x2665},
}};

}  // namespace

std::optional<Constraint> nerdFontConstraint(char32_t codepoint) noexcept {
  switch (codepoint) {
    case 0x2630:
      return menu();
    case 0x26A1:
      return icon();
    case 0xEA61:
      return icon(0.0846354166666667, 0.0708426547352722, 0.7513020833333334, 0.9291573452647278);
    case 0xF444:
      return icon(0.25, 0.25, 0.5, 0.5);
    default:
      break;
  }
  if (codepoint >= separators.first && codepoint <= separators.last) {
    const bool left = std::ranges::find(leaning_left, codepoint) != leaning_left.end();
    return separator(left ? Align::end : Align::start);
  }
  for (const Range& range : icon_sets) {
    if (codepoint >= range.first && codepoint <= range.last) return icon();
  }
  return std::nullopt;
}

}  // namespace nimbrel::font
