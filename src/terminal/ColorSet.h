#pragma once

// The terminal's colours: the 256-entry palette a program may change, the
// defaults it returns to, and the three dynamic colours.

#include <array>
#include <bitset>
#include <optional>

#include "terminal/Cell.h"

namespace nimbrel::terminal {

using Palette = std::array<Rgb, 256>;

// Foreground, background or cursor colour: a program's choice, else the
// configured default; either may be absent.
struct DynamicColor {
  std::optional<Rgb> override_value;
  std::optional<Rgb> default_value;

  constexpr bool operator==(const DynamicColor&) const = default;
};

struct ColorSet {
  Palette palette{};
  Palette default_palette{};
  std::bitset<256> changed;  // palette entries the program set
  DynamicColor foreground;
  DynamicColor background;
  DynamicColor cursor;

  bool operator==(const ColorSet&) const = default;
};

}  // namespace nimbrel::terminal
