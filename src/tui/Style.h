#pragma once

// The look of a cell: its colours and attributes.

#include <cstdint>

namespace nimbrel::tui {

struct Color {
  enum class Tag : std::uint8_t { default_, index, rgb };

  Tag tag = Tag::default_;
  // The palette index in the first byte, or red, green and blue.
  std::uint8_t value[3] = {0, 0, 0};

  static constexpr Color index(std::uint8_t palette_index) noexcept { return {Tag::index, {palette_index, 0, 0}}; }
  static constexpr Color rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) noexcept {
    return {Tag::rgb, {red, green, blue}};
  }

  friend constexpr bool operator==(const Color& a, const Color& b) noexcept {
    if (a.tag != b.tag) return false;
    switch (a.tag) {
      case Tag::default_:
        return true;
      case Tag::index:
        return a.value[0] == b.value[0];
      case Tag::rgb:
        return a.value[0] == b.value[0] && a.value[1] == b.value[1] && a.value[2] == b.value[2];
    }
    return false;
  }
};

enum class UnderlineStyle : std::uint8_t { off, single, double_, curly, dotted, dashed };

struct Style {
  Color fg{};
  Color bg{};
  Color ul{};  // the underline's colour
  UnderlineStyle ul_style = UnderlineStyle::off;
  bool bold = false;
  bool dim = false;
  bool italic = false;
  bool blink = false;
  bool reverse = false;
  bool invisible = false;
  bool strikethrough = false;

  friend constexpr bool operator==(const Style&, const Style&) noexcept = default;
};

}  // namespace nimbrel::tui
