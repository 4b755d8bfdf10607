/*
 * Turns the tag of a parsed SGR attribute into writes on the caller's style. The tag also selects
 * which payload member is read (underline, rgb, palette or name), so an attribute must carry the
 * payload that belongs to its tag. Nothing is kept between calls: a sequence of attributes is
 * applied one by one, and a later one overwrites what an earlier one set. The result says whether
 * the attribute was recognised, not whether the style now differs; bold on a bold style still
 * returns true.
 */
#include "terminal/sgr/Apply.h"

namespace nimbrel::terminal::sgr {

using Flag = Style::Flag;
using Tag = Attribute::Tag;

// The switch has no default, so a compiler that checks enumeration switches can point out a new
// tag that has no case here.
bool applyAttribute(Style& style, const Attribute& attribute) {
  switch (attribute.tag) {
    case Tag::unset:
      style = Style{};
      return true;
    case Tag::unknown:
      return false;
    case Tag::bold:
      style.flags.set(Flag::bold, true);
      return true;
    case Tag::reset_bold:
      // 22 ends both intensities.
      style.flags.set(Flag::bold, false);
      style.flags.set(Flag::faint, false);
      return true;
    case Tag::italic:
      style.flags.set(Flag::italic, true);
      return true;
    case Tag::reset_italic:
      style.flags.set(Flag::italic, false);
      return true;
    case Tag::faint:
      // Bold is left as it is, so both intensities can be on at once; they are separate flags.
      style.flags.set(Flag::faint, true);
      return true;
    case Tag::underline:
      // Underline::none comes through here too and switches the underline off, so there is no
      // separate reset case.
      style.flags.setUnderline(attribute.underline);
      return true;
    case Tag::underline_color:
      style.underline_color = Style::Color::fromRgb(attribute.rgb);
      return true;
    case Tag::_256_underline_color:
      style.underline_color = Style::Color::fromPalette(attribute.palette);
      return true;
    case Tag::reset_underline_color:
      style.underline_color = Style::Color{};
      return true;
    case Tag::overline:
      style.flags.set(Flag::overline, true);
      return true;
    case Tag::reset_overline:
      style.flags.set(Flag::overline, false);
      return true;
    case Tag::blink:
      style.flags.set(Flag::blink, true);
      return true;
    case Tag::reset_blink:
      style.flags.set(Flag::blink, false);
      return true;
    case Tag::inverse:
      style.flags.set(Flag::inverse, true);
      return true;
    case Tag::reset_inverse:
      style.flags.set(Flag::inverse, false);
      return true;
    case Tag::invisible:
      style.flags.set(Flag::invisible, true);
      return true;
    case Tag::reset_invisible:
      style.flags.set(Flag::invisible, false);
      return true;
    case Tag::strikethrough:
      style.flags.set(Flag::strikethrough, true);
      return true;
    case Tag::reset_strikethrough:
      style.flags.set(Flag::strikethrough, false);
      return true;
    case Tag::direct_color_fg:
      style.fg_color = Style::Color::fromRgb(attribute.rgb);
      return true;
    case Tag::direct_color_bg:
      style.bg_color = Style::Color::fromRgb(attribute.rgb);
      return true;
    case Tag::_8_fg:
    case Tag::_8_bright_fg:
      // The name's value is the palette index: red is 1 and bright_red is 9. As the bright names
      // already include the offset of 8, both tags share this line. A value without a name, such
      // as 200, is used as it is.
      style.fg_color = Style::Color::fromPalette(std::uint8_t(attribute.name));
      return true;
    case Tag::_256_fg:
      style.fg_color = Style::Color::fromPalette(attribute.palette);
      return true;
    case Tag::_8_bg:
    case Tag::_8_bright_bg:
      style.bg_color = Style::Color::fromPalette(std::uint8_t(attribute.name));
      return true;
    case Tag::_256_bg:
      style.bg_color = Style::Color::fromPalette(attribute.palette);
      return true;
    case Tag::reset_fg:
      // A default colour has the tag `none`, which is distinct from palette index 0.
      style.fg_color = Style::Color{};
      return true;
    case Tag::reset_bg:
      style.bg_color = Style::Color{};
      return true;
  }
  // Reached when the tag holds a value outside the enumeration; it is treated like `unknown`.
  return false;
}

}  // namespace nimbrel::terminal::sgr
