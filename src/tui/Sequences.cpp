#include "tui/Sequences.h"

namespace nimbrel::tui::sequences {
namespace {

// The literal pieces of one target's colour sequences.
struct ColorForms {
  std::string_view default_;
  std::string_view base;    // followed by the index 0-7, then "m"; empty: none
  std::string_view bright;  // followed by the index less 8, then "m"; empty: none
  std::string_view indexed[2];  // standard, legacy
  std::string_view direct[2];
};

constexpr ColorForms forms[] = {
    {"\x1b[39m", "\x1b[3", "\x1b[9", {"\x1b[38:5:", "\x1b[38;5;"}, {"\x1b[38:2:", "\x1b[38;2;"}},
    {"\x1b[49m", "\x1b[4", "\x1b[10", {"\x1b[48:5:", "\x1b[48;5;"}, {"\x1b[48:2:", "\x1b[48;2;"}},
    {"\x1b[59m", "", "", {"\x1b[58:5:", "\x1b[58;5;"}, {"\x1b[58:2:", "\x1b[58;2;"}},
};

constexpr std::string_view underline_direct_workaround = "\x1b[58:2::";

}  // namespace

Result<void> color(Writer& out, ColorTarget target, const Color& value, SgrForm form,
                   bool underline_color_workaround) noexcept {
  const ColorForms& pieces = forms[unsigned(target)];
  const unsigned legacy = form == SgrForm::legacy;
  switch (value.tag) {
    case Color::Tag::default_:
      return print(out, pieces.default_);
    case Color::Tag::index: {
      const unsigned index = value.value[0];
      if (!pieces.base.empty() && index < 8) return print(out, pieces.base, index, "m");
      if (!pieces.bright.empty() && index < 16) return print(out, pieces.bright, index - 8, "m");
      return print(out, pieces.indexed[legacy], index, "m");
    }
    case Color::Tag::rgb: {
      const unsigned red = value.value[0], green = value.value[1], blue = value.value[2];
      if (target == ColorTarget::underline && underline_color_workaround) {
        return print(out, underline_direct_workaround, red, ":", green, ":", blue, "m");
      }
      const std::string_view separator = legacy ? ";" : ":";
      return print(out, pieces.direct[legacy], red, separator, green, separator, blue, "m");
    }
  }
  return {};
}

Result<void> underlineStyle(Writer& out, UnderlineStyle style) noexcept {
  constexpr std::string_view by_style[] = {"\x1b[24m", "\x1b[4m", "\x1b[4:2m", "\x1b[4:3m", "\x1b[4:4m", "\x1b[4:5m"};
  return print(out, by_style[unsigned(style)]);
}

}  // namespace nimbrel::tui::sequences
