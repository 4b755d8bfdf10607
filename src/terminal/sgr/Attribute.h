#pragma once

// One SGR attribute as the parser yields it and the cursor style takes it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "terminal/Cell.h"
#include "terminal/Style.h"

namespace nimbrel::terminal::sgr {

// Tag, its name in debug text, and the kind of its payload, in tag order.
// Names that start with a digit get a leading underscore in code.
#define NIMBREL_SGR_ATTRIBUTES(X)                              \
  X(unset, "unset", none)                                      \
  X(unknown, "unknown", unknown)                               \
  X(bold, "bold", none)                                        \
  X(reset_bold, "reset_bold", none)                            \
  X(italic, "italic", none)                                    \
  X(reset_italic, "reset_italic", none)                        \
  X(faint, "faint", none)                                      \
  X(underline, "underline", underline)                         \
  X(underline_color, "underline_color", rgb)                   \
  X(_256_underline_color, "256_underline_color", palette)      \
  X(reset_underline_color, "reset_underline_color", none)      \
  X(overline, "overline", none)                                \
  X(reset_overline, "reset_overline", none)                    \
  X(blink, "blink", none)                                      \
  X(reset_blink, "reset_blink", none)                          \
  X(inverse, "inverse", none)                                  \
  X(reset_inverse, "reset_inverse", none)                      \
  X(invisible, "invisible", none)                              \
  X(reset_invisible, "reset_invisible", none)                  \
  X(strikethrough, "strikethrough", none)                      \
  X(reset_strikethrough, "reset_strikethrough", none)          \
  X(direct_color_fg, "direct_color_fg", rgb)                   \
  X(direct_color_bg, "direct_color_bg", rgb)                   \
  X(_8_bg, "8_bg", name)                                       \
  X(_8_fg, "8_fg", name)                                       \
  X(reset_fg, "reset_fg", none)                                \
  X(reset_bg, "reset_bg", none)                                \
  X(_8_bright_bg, "8_bright_bg", name)                         \
  X(_8_bright_fg, "8_bright_fg", name)                         \
  X(_256_bg, "256_bg", palette)                                \
  X(_256_fg, "256_fg", palette)

// The sixteen named colours; the value is their palette index. Any other byte
// is allowed and used unchanged as an index.
enum class ColorName : std::uint8_t {
  black,
  red,
  green,
  yellow,
  blue,
  magenta,
  cyan,
  white,
  bright_black,
  bright_red,
  bright_green,
  bright_yellow,
  bright_blue,
  bright_magenta,
  bright_cyan,
  bright_white,
};

struct Attribute {
  enum class Tag : std::uint8_t {
#define NIMBREL_SGR_TAG(tag, name, payload) tag,
    NIMBREL_SGR_ATTRIBUTES(NIMBREL_SGR_TAG)
#undef NIMBREL_SGR_TAG
  };

  // A parameter run the parser did not understand. Both lists point into the
  // parameters the parser was given and live only as long as those do.
  struct Unknown {
    std::span<const std::uint16_t> full;     // the whole parameter list
    std::span<const std::uint16_t> partial;  // from the first parameter no rule accepted
  };

  Tag tag = Tag::unset;
  // The tag says which member holds the payload.
  union {
    std::uint8_t no_payload;
    Unknown unknown;
    Style::Underline underline;  // 3 bits: values 6 and 7 have no name
    Rgb rgb;
    std::uint8_t palette;  // a palette index
    ColorName name;
  };

  constexpr Attribute() : no_payload(0) {}

  static constexpr Attribute plain(Tag tag) {
    Attribute attribute;
    attribute.tag = tag;
    return attribute;
  }
  static constexpr Attribute unknownRun(std::span<const std::uint16_t> full,
                                        std::span<const std::uint16_t> partial) {
    Attribute attribute = plain(Tag::unknown);
    attribute.unknown = {full, partial};
    return attribute;
  }
  static constexpr Attribute underlined(Style::Underline kind) {
    Attribute attribute = plain(Tag::underline);
    attribute.underline = kind;
    return attribute;
  }
  static constexpr Attribute withRgb(Tag tag, Rgb color) {
    Attribute attribute = plain(tag);
    attribute.rgb = color;
    return attribute;
  }
  static constexpr Attribute withPalette(Tag tag, std::uint8_t index) {
    Attribute attribute = plain(tag);
    attribute.palette = index;
    return attribute;
  }
  static constexpr Attribute withName(Tag tag, ColorName color) {
    Attribute attribute = plain(tag);
    attribute.name = color;
    return attribute;
  }
};

static_assert(sizeof(Attribute::Tag) == 1);
static_assert(std::is_trivially_copyable_v<Attribute>);

}  // namespace nimbrel::terminal::sgr

// Debug text, as warnings print an attribute: .{ .8_fg = .red },
// .{ .unknown = .{ .full = { 38, 5 }, .partial = { 38, 5 } } }.
template <>
struct fmt::formatter<nimbrel::terminal::sgr::Attribute> : fmt::formatter<std::string_view> {
  fmt::format_context::iterator format(const nimbrel::terminal::sgr::Attribute& attribute,
                                       fmt::format_context& context) const;
};

// The parameter lists of an unknown attribute, as the attribute prints them:
// .{ .full = { 38, 5 }, .partial = { 38, 5 } }.
template <>
struct fmt::formatter<nimbrel::terminal::sgr::Attribute::Unknown> : fmt::formatter<std::string_view> {
  fmt::format_context::iterator format(const nimbrel::terminal::sgr::Attribute::Unknown& unknown,
                                       fmt::format_context& context) const;
};
