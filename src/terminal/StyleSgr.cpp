/*
 * Composes the SGR text of a style in a caller's buffer, after whatever the buffer already holds.
 * Flags and the underline kind are looked up in tables of ready sequences, while colours are
 * formatted as RGB triples or palette indices. The order of the pieces is fixed, so equal styles
 * give equal texts.
 */
#include "terminal/StyleSgr.h"

#include <iterator>

namespace nimbrel::terminal {
namespace {

struct FlagSequence {
  Style::Flag flag;
  std::string_view text;
};

constexpr FlagSequence flag_sequences[] = {
    {Style::Flag::bold, "\x1b[1m"},          {Style::Flag::faint, "\x1b[2m"},
    {Style::Flag::italic, "\x1b[3m"},        {Style::Flag::blink, "\x1b[5m"},
    {Style::Flag::inverse, "\x1b[7m"},       {Style::Flag::invisible, "\x1b[8m"},
    {Style::Flag::strikethrough, "\x1b[9m"}, {Style::Flag::overline, "\x1b[53m"},
};

// By the 3-bit underline field; the unnamed values 6 and 7 are written as dashed.
constexpr std::string_view underline_sequences[] = {
    "", "\x1b[4m", "\x1b[4:2m", "\x1b[4:3m", "\x1b[4:4m", "\x1b[4:5m", "\x1b[4:5m", "\x1b[4:5m",
};

void appendRgb(SgrText& out, int code, Rgb rgb) {
  fmt::format_to(std::back_inserter(out), "\x1b[{};2;{};{};{}m", code, rgb.r, rgb.g, rgb.b);
}

void appendColor(SgrText& out, int code, const Style::Color& color, const std::array<Rgb, 256>* palette) {
  switch (color.tag) {
    case Style::Color::Tag::none:
      return;
    case Style::Color::Tag::palette:
      // A given palette resolves the index here: index 4 under code 58 becomes 58;2;r;g;b from
      // entry 4 instead of 58;5;4.
      if (palette != nullptr) return appendRgb(out, code, (*palette)[color.palette]);
      fmt::format_to(std::back_inserter(out), "\x1b[{};5;{}m", code, color.palette);
      return;
    case Style::Color::Tag::rgb:
      return appendRgb(out, code, color.rgb);
  }
}

void append(SgrText& out, std::string_view text) { out.append(text.data(), text.data() + text.size()); }

}  // namespace

void appendSgr(const Style& style, const std::array<Rgb, 256>* palette, SgrText& out) {
  // The reset drops whatever attributes the receiver had, so the pieces after it need only switch
  // things on.
  append(out, "\x1b[0m");
  for (const FlagSequence& sequence : flag_sequences) {
    if (style.flags.has(sequence.flag)) append(out, sequence.text);
  }
  // The field is three bits wide, so the index stays within the eight entries; none appends an
  // empty text.
  append(out, underline_sequences[std::size_t(style.flags.underline())]);
  appendColor(out, 38, style.fg_color, palette);
  appendColor(out, 48, style.bg_color, palette);
  appendColor(out, 58, style.underline_color, palette);
}

}  // namespace nimbrel::terminal
