#pragma once

// The X11 colour names (the X.Org rgb.txt database with its web colour
// additions), built into the program.

#include <optional>
#include <span>
#include <string_view>

#include "terminal/color/RGB.h"

namespace nimbrel::terminal::color {

struct NamedColor {
  std::string_view name;
  RGB rgb;
};

// Every name with its colour, both spellings where a name has two ("alice
// blue" and "AliceBlue"), ordered by length.
[[nodiscard]] std::span<const NamedColor> x11Colors() noexcept;

// The colour of an X11 name, ignoring the case of ASCII letters and spaces at
// either end ("Alice Blue ", "aliceblue" and "AliceBlue" are one colour).
[[nodiscard]] std::optional<RGB> x11Color(std::string_view name) noexcept;

}  // namespace nimbrel::terminal::color
