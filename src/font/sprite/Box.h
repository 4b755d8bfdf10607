#pragma once

// Box-drawing lines from the grid's light line thickness: straight arms and
// junctions as whole-pixel rectangles that meet their neighbours exactly,
// dashes sharing out whole pixels, and anti-aliased rounded corners and
// diagonals. Other families draw with the same pieces.

#include <cstdint>

#include "base/Error.h"
#include "font/Metrics.h"
#include "font/sprite/Canvas.h"

namespace nimbrel::font::sprite {

struct Box {
  // The style of an arm, two bits each in an arms byte: up in bits 0-1,
  // right 2-3, down 4-5, left 6-7.
  enum Style : std::uint8_t { none, light, heavy, double_ };
  static constexpr std::uint8_t arms(Style up, Style right, Style down, Style left) noexcept {
    return std::uint8_t(up | right << 2 | down << 4 | left << 6);
  }

  enum class Corner : std::uint8_t { down_right, down_left, up_left, up_right };

  // The routine for U+2500 to U+257F; fails only for a rounded corner.
  [[nodiscard]] static Result<void> draw(std::uint32_t codepoint, Canvas& canvas, std::uint32_t width,
                                         std::uint32_t height, Metrics metrics) noexcept;

  static void lines(const Metrics& metrics, Canvas& canvas, std::uint8_t arms) noexcept;
  static void dashHorizontal(const Metrics& metrics, Canvas& canvas, std::uint32_t count, std::uint32_t thickness,
                             std::uint32_t preferred_gap) noexcept;
  static void dashVertical(const Metrics& metrics, Canvas& canvas, std::uint32_t count, std::uint32_t thickness,
                           std::uint32_t preferred_gap) noexcept;
  // OutOfMemory from the stroke.
  [[nodiscard]] static Result<void> arc(const Metrics& metrics, Canvas& canvas, Corner corner) noexcept;
  // Top-right to bottom-left, and top-left to bottom-right. A stroke that
  // fails leaves the glyph without its diagonal.
  static void diagonalUp(const Metrics& metrics, Canvas& canvas) noexcept;
  static void diagonalDown(const Metrics& metrics, Canvas& canvas) noexcept;
};

}  // namespace nimbrel::font::sprite
