#pragma once

// The shape the cursor is drawn in, and the styles DECSCUSR (CSI Ps SP q)
// chooses from.

#include <array>
#include <cstdint>
#include <optional>

namespace nimbrel::terminal {

enum class CursorShape : std::uint8_t { bar, block, underline };

struct CursorStyle {
  CursorShape shape;
  bool blinking;

  constexpr bool operator==(const CursorStyle&) const = default;
};

// DECSCUSR's style for each parameter; 0 and no parameter mean the steady
// block.
inline constexpr std::array<CursorStyle, 7> decscusr_styles = {{
    {CursorShape::block, false},
    {CursorShape::block, true},
    {CursorShape::block, false},
    {CursorShape::underline, true},
    {CursorShape::underline, false},
    {CursorShape::bar, true},
    {CursorShape::bar, false},
}};

constexpr std::optional<CursorStyle> cursorStyleFromDecscusr(std::uint16_t value) {
  if (value >= decscusr_styles.size()) return std::nullopt;
  return decscusr_styles[value];
}

}  // namespace nimbrel::terminal
