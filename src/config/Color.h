#pragma once

// Colours as configuration values: an X11 colour name or hexadecimal digits
// ("#abc", "aabbcc"); and terminal colours, which may instead follow the
// colours of the cell in question.

#include <optional>
#include <string_view>
#include <variant>

#include "base/Error.h"
#include "base/Writer.h"
#include "terminal/color/RGB.h"

namespace nimbrel::config {

struct Color : terminal::color::RGB {
  // Trims spaces and tabs, then takes an X11 colour name in any ASCII case
  // ("LIGHT STEEL BLUE", before any hex reading: "tan" is a colour), or one
  // optional "#" and 3 or 6 hex digits (three are doubled). InvalidValue for
  // another length, InvalidCharacter for a byte that is no hex digit.
  [[nodiscard]] static Result<Color> parse(std::optional<std::string_view> text) noexcept;

  // "#" and two lower-case hex digits per component: "#1d1f21".
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  friend constexpr bool operator==(const Color&, const Color&) = default;
};

struct TerminalColor {
  struct CellForeground {
    friend constexpr bool operator==(CellForeground, CellForeground) = default;
  };
  struct CellBackground {
    friend constexpr bool operator==(CellBackground, CellBackground) = default;
  };

  std::variant<Color, CellForeground, CellBackground> value;

  // "cell-foreground" or "cell-background" exactly, else a colour.
  [[nodiscard]] static Result<TerminalColor> parse(std::optional<std::string_view> text) noexcept;

  // "cell-foreground", "cell-background" or the colour.
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  friend constexpr bool operator==(const TerminalColor&, const TerminalColor&) = default;
};

}  // namespace nimbrel::config
