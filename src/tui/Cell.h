#pragma once

// One cell of the screen an interface composes. Its texts are borrowed:
// they must stay valid until the next render has copied them.

#include <cstdint>
#include <optional>
#include <string_view>

#include "tui/Style.h"

namespace nimbrel::tui {

struct Hyperlink {
  std::string_view uri;     // empty: no link
  std::string_view params;  // the OSC 8 parameters, such as an id
};

struct Character {
  std::string_view grapheme = " ";  // one grapheme cluster
  std::uint8_t width = 1;           // 0: measured when rendered
};

// A kitty graphics placement drawn from the cell.
struct ImagePlacement {
  struct Offset {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
  };
  struct Clip {
    std::optional<std::uint16_t> x{};
    std::optional<std::uint16_t> y{};
    std::optional<std::uint16_t> width{};
    std::optional<std::uint16_t> height{};
  };
  struct Size {
    std::optional<std::uint16_t> rows{};
    std::optional<std::uint16_t> cols{};
  };
  // How the code that places images fits one into its cells.
  enum class Scale : std::uint8_t { none, fill, fit, contain };

  std::uint32_t img_id = 0;
  std::optional<std::int32_t> z_index{};
  std::optional<Offset> offset{};  // of the image's origin inside the cell
  std::optional<Clip> clip{};      // the part of the image shown
  std::optional<Size> size{};
  Scale scale = Scale::none;
};

// Text drawn larger than a cell, where the terminal supports it.
struct TextScale {
  std::uint8_t scale = 1;        // 3 bits
  std::uint8_t numerator = 1;    // 4 bits
  std::uint8_t denominator = 1;  // 4 bits
  std::uint8_t vertical_alignment = 0;  // 2 bits

  constexpr std::uint16_t packed() const noexcept {
    return std::uint16_t((scale & 0x7) | (numerator & 0xF) << 3 | (denominator & 0xF) << 7 |
                         (vertical_alignment & 0x3) << 11);
  }
  constexpr bool isDefault() const noexcept { return packed() == TextScale{}.packed(); }
};
static_assert(TextScale{}.packed() == 0x0089);

struct Cell {
  Character char_{};
  Hyperlink link{};
  std::optional<ImagePlacement> image{};
  TextScale scale{};
  Style style{};
  // Never written: the primary-screen printer leaves it out.
  bool default_ = false;
  // The writer relied on the terminal's own line wrap to reach it.
  bool wrapped = false;
};

// The number of CSI n SP q; 0 is the terminal's default.
using CursorShape = std::uint8_t;

}  // namespace nimbrel::tui
