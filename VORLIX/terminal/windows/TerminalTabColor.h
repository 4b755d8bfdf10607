#pragma once

// The colour a terminal tab can carry, and the palette's choice of one. The
// raw values are what closed-tab undo and the saved windows store.

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "base/Rgba.h"

namespace vorlix {

enum class TerminalTabColor { none = 0, blue, purple, pink, red, orange, yellow, green, teal, graphite };

// Every colour, in raw-value order.
inline constexpr std::array allTerminalTabColors{
    TerminalTabColor::none,   TerminalTabColor::blue,   TerminalTabColor::purple, TerminalTabColor::pink,
    TerminalTabColor::red,    TerminalTabColor::orange, TerminalTabColor::yellow, TerminalTabColor::green,
    TerminalTabColor::teal,   TerminalTabColor::graphite,
};

// Nothing for a value outside 0 to 9, such as one read from damaged state.
std::optional<TerminalTabColor> terminalTabColorFromRaw(int raw);
constexpr int rawValue(TerminalTabColor color) { return static_cast<int>(color); }

// "None", "Blue", … "Graphite": the swatches' tooltips.
std::string_view displayName(TerminalTabColor color);
// The dot's and swatch's colour; nothing for none.
std::optional<Rgba> displayColor(TerminalTabColor color);

// The palette's two rows of five, in the order they are shown.
inline constexpr std::array<std::array<TerminalTabColor, 5>, 2> tabColorPaletteRows{{
    {TerminalTabColor::none, TerminalTabColor::blue, TerminalTabColor::purple, TerminalTabColor::pink,
     TerminalTabColor::red},
    {TerminalTabColor::orange, TerminalTabColor::yellow, TerminalTabColor::green, TerminalTabColor::teal,
     TerminalTabColor::graphite},
}};

// What a swatch draws: a ring for none (slashed when chosen), a filled
// circle for a colour (checked when chosen).
enum class TabColorSwatchGlyph { ring, slashedRing, filledCircle, checkedCircle };
TabColorSwatchGlyph swatchGlyph(TerminalTabColor color, bool isSelected);

// The palette's state: the chosen colour, and who hears of a choice.
class TabColorSelection {
 public:
  using OnSelect = std::function<void(TerminalTabColor)>;

  TabColorSelection(TerminalTabColor initial, OnSelect onSelect)
      : currentSelection_(initial), onSelect_(std::move(onSelect)) {}

  TerminalTabColor currentSelection() const { return currentSelection_; }
  bool isSelected(TerminalTabColor color) const { return color == currentSelection_; }
  TabColorSwatchGlyph glyph(TerminalTabColor color) const { return swatchGlyph(color, isSelected(color)); }

  // Also for the colour already chosen: the tab ignores an unchanged value.
  void choose(TerminalTabColor color) {
    currentSelection_ = color;
    if (onSelect_) onSelect_(color);
  }

 private:
  TerminalTabColor currentSelection_;
  OnSelect onSelect_;
};

}  // namespace vorlix
