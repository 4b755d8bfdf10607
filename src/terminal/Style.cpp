#include "terminal/Style.h"

namespace nimbrel::terminal {

std::uint64_t Style::hash() const {
  // The style packed as a 112-bit key, from bit 0: the three colour tags (8
  // bits each), the three colour values (24 bits each), the flags (16 bits).
  // Its two 64-bit halves are folded together and mixed.
  const std::uint64_t fg = fg_color.packedValue();
  const std::uint64_t bg = bg_color.packedValue();
  const std::uint64_t underline = underline_color.packedValue();
  const std::uint64_t low = std::uint64_t(fg_color.tag) | (std::uint64_t(bg_color.tag) << 8) |
                            (std::uint64_t(underline_color.tag) << 16) | (fg << 24) | (bg << 48);
  const std::uint64_t high = (bg >> 16) | (underline << 8) | (std::uint64_t{flags.bits} << 32);

  constexpr std::uint64_t multiplier = 0xBEA225F9EB34556D;
  std::uint64_t x = low ^ high;
  x ^= x >> 32;
  x *= multiplier;
  x ^= x >> 29;
  x *= multiplier;
  x ^= x >> 32;
  x *= multiplier;
  x ^= x >> 29;
  return x;
}

std::optional<Rgb> Style::bgColor(const Cell& cell, const Palette& palette) const noexcept {
  switch (cell.contentTag()) {
    case Cell::ContentTag::bg_color_palette:
      return palette[cell.colorPalette()];
    case Cell::ContentTag::bg_color_rgb:
      return cell.colorRgb();
    case Cell::ContentTag::codepoint:
    case Cell::ContentTag::codepoint_grapheme:
      break;
  }
  switch (bg_color.tag) {
    case Color::Tag::palette:
      return palette[bg_color.palette];
    case Color::Tag::rgb:
      return bg_color.rgb;
    case Color::Tag::none:
      break;
  }
  return std::nullopt;
}

Rgb Style::fgColor(Rgb default_foreground, const Palette& palette,
                   const std::optional<BoldColor>& bold) const noexcept {
  const bool is_bold = flags.has(Flag::bold) && bold.has_value();
  const bool own_bold_color = is_bold && bold->kind == BoldColor::Kind::color;
  switch (fg_color.tag) {
    case Color::Tag::none:
      return own_bold_color ? bold->color : default_foreground;
    case Color::Tag::palette:
      // Either form brightens the first eight colours.
      return palette[is_bold && fg_color.palette < 8 ? fg_color.palette + 8 : fg_color.palette];
    case Color::Tag::rgb:
      // Text in the default colour written as RGB is still default text.
      return own_bold_color && fg_color.rgb == default_foreground ? bold->color : fg_color.rgb;
  }
  return default_foreground;
}

}  // namespace nimbrel::terminal
