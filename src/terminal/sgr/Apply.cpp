#include "terminal/sgr/Apply.h"

namespace nimbrel::terminal::sgr {
namespace {

using Flag = Style::Flag;
using Tag = Attribute::Tag;

Style withFlag(Style style, Flag flag, bool on) {
  style.flags.set(flag, on);
  return style;
}

Style withUnderline(Style style, Style::Underline kind) {
  style.flags.setUnderline(kind);
  return style;
}

Style withColor(Style style, Style::Color Style::*which, Style::Color color) {
  style.*which = color;
  return style;
}

}  // namespace

std::optional<Style> applyAttribute(const Style& style, const Attribute& attribute) {
  switch (attribute.tag) {
    case Tag::unset:
      return Style{};
    case Tag::unknown:
      return std::nullopt;
    case Tag::bold:
      return withFlag(style, Flag::bold, true);
    case Tag::reset_bold:
      // 22 ends both intensities.
      return withFlag(withFlag(style, Flag::bold, false), Flag::faint, false);
    case Tag::italic:
      return withFlag(style, Flag::italic, true);
    case Tag::reset_italic:
      return withFlag(style, Flag::italic, false);
    case Tag::faint:
      return withFlag(style, Flag::faint, true);
    case Tag::underline:
      return withUnderline(style, attribute.underline);
    case Tag::underline_color:
      return withColor(style, &Style::underline_color, Style::Color::fromRgb(attribute.rgb));
    case Tag::_256_underline_color:
      return withColor(style, &Style::underline_color, Style::Color::fromPalette(attribute.palette));
    case Tag::reset_underline_color:
      return withColor(style, &Style::underline_color, Style::Color{});
    case Tag::overline:
      return withFlag(style, Flag::overline, true);
    case Tag::reset_overline:
      return withFlag(style, Flag::overline, false);
    case Tag::blink:
      return withFlag(style, Flag::blink, true);
    case Tag::reset_blink:
      return withFlag(style, Flag::blink, false);
    case Tag::inverse:
      return withFlag(style, Flag::inverse, true);
    case Tag::reset_inverse:
      return withFlag(style, Flag::inverse, false);
    case Tag::invisible:
      return withFlag(style, Flag::invisible, true);
    case Tag::reset_invisible:
      return withFlag(style, Flag::invisible, false);
    case Tag::strikethrough:
      return withFlag(style, Flag::strikethrough, true);
    case Tag::reset_strikethrough:
      return withFlag(style, Flag::strikethrough, false);
    case Tag::direct_color_fg:
      return withColor(style, &Style::fg_color, Style::Color::fromRgb(attribute.rgb));
    case Tag::direct_color_bg:
      return withColor(style, &Style::bg_color, Style::Color::fromRgb(attribute.rgb));
    case Tag::_8_fg:
    case Tag::_8_bright_fg:
      return withColor(style, &Style::fg_color, Style::Color::fromPalette(std::uint8_t(attribute.name)));
    case Tag::_256_fg:
      return withColor(style, &Style::fg_color, Style::Color::fromPalette(attribute.palette));
    case Tag::_8_bg:
    case Tag::_8_bright_bg:
      return withColor(style, &Style::bg_color, Style::Color::fromPalette(std::uint8_t(attribute.name)));
    case Tag::_256_bg:
      return withColor(style, &Style::bg_color, Style::Color::fromPalette(attribute.palette));
    case Tag::reset_fg:
      return withColor(style, &Style::fg_color, Style::Color{});
    case Tag::reset_bg:
      return withColor(style, &Style::bg_color, Style::Color{});
  }
  return std::nullopt;
}

}  // namespace nimbrel::terminal::sgr
