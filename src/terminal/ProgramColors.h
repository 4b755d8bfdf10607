#pragma once

// The colour changes a program asks for, made alike by every stream: palette
// entries set and put back, and the dynamic colours a program may override.

#include <cstdint>
#include <optional>

#include "terminal/ColorSet.h"
#include "terminal/osc/ColorOperation.h"
#include "terminal/osc/KittyColor.h"

namespace nimbrel::terminal {

class Terminal;

// Raise the terminal's colours-changed flag and mark the entry as the
// program's (set) or as the default again (reset).
void setPaletteColor(Terminal& terminal, std::uint8_t index, Rgb color) noexcept;
void resetPaletteColor(Terminal& terminal, std::uint8_t index) noexcept;

// Foreground, background and cursor; none for the dynamic colours a terminal
// does not keep.
DynamicColor* dynamicColor(ColorSet& colors, osc::parsers::color::Dynamic which) noexcept;
DynamicColor* dynamicColor(ColorSet& colors, kitty::color::Special which) noexcept;

// What the colour shows: the program's choice, else the default.
inline std::optional<Rgb> shownColor(const DynamicColor& color) noexcept {
  return color.override_value ? color.override_value : color.default_value;
}

// Back to the default: the override is dropped, so that a later change of
// the default shows.
inline void resetDynamicColor(DynamicColor& color) noexcept { color.override_value.reset(); }

// Sets (a colour given) or resets (none) the palette entry or dynamic colour
// the target names; false, changing nothing, for a colour the terminal does
// not keep.
bool applyColor(Terminal& terminal, const osc::parsers::color::Target& target, std::optional<Rgb> color) noexcept;
bool applyColor(Terminal& terminal, const kitty::color::Kind& key, std::optional<Rgb> color) noexcept;

inline Rgb rgbOf(color::RGB color) noexcept { return {color.r, color.g, color.b}; }

}  // namespace nimbrel::terminal
