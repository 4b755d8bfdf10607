/*
 * Formats an SGR attribute for fmt as ".{ .name = payload }". A table generated from the attribute
 * list gives each tag its name and the kind of its payload, and the formatter uses that kind to
 * decide which member to read. Underline styles and colour names are looked up in tables of their
 * own, and unknown sequences go to a second formatter.
 */
#include "terminal/sgr/Attribute.h"

#include <array>

namespace nimbrel::terminal::sgr {
namespace {

// The enumerators must match the words in the payload column of NIMBREL_SGR_ATTRIBUTES, because
// the macro below pastes them after `PayloadKind::`.
enum class PayloadKind : std::uint8_t { none, unknown, underline, rgb, palette, name };

struct TagInfo {
  std::string_view name;
  PayloadKind payload;
};

// Indexed by tag value, so the entries must stand in the order of the Tag enumerators.
constexpr std::array tag_infos = {
#define NIMBREL_SGR_TAG_INFO(tag, name, payload) TagInfo{name, PayloadKind::payload},
    NIMBREL_SGR_ATTRIBUTES(NIMBREL_SGR_TAG_INFO)
#undef NIMBREL_SGR_TAG_INFO
};

// The position is the enumeration value, so curly must stay at index 3.
constexpr std::array<std::string_view, 6> underline_names = {"none", "single", "double",
                                                             "curly", "dotted", "dashed"};

// Eight normal colours, then their bright forms 8 places later: red is 1, bright_red is 9.
constexpr std::array<std::string_view, 16> color_names = {
    "black",        "red",        "green",        "yellow",        "blue",        "magenta",
    "cyan",         "white",      "bright_black", "bright_red",    "bright_green", "bright_yellow",
    "bright_blue",  "bright_magenta", "bright_cyan", "bright_white"};

// An enumeration value prints as its name, or as @enumFromInt(N) when it has none.
template <std::size_t count>
fmt::format_context::iterator formatEnum(fmt::format_context::iterator out,
                                         const std::array<std::string_view, count>& names,
                                         std::uint8_t value) {
  // The bound comes from the table passed in: an underline of 3 prints ".curly", a colour name of
  // 200 prints "@enumFromInt(200)".
  if (value < count) return fmt::format_to(out, ".{}", names[value]);
  return fmt::format_to(out, "@enumFromInt({})", value);
}

}  // namespace
}  // namespace nimbrel::terminal::sgr

using nimbrel::terminal::sgr::Attribute;

fmt::format_context::iterator fmt::formatter<Attribute>::format(const Attribute& attribute,
                                                                fmt::format_context& context) const {
  using namespace nimbrel::terminal::sgr;
  // The lookup has no bounds check, so the tag must be one from the list.
  const TagInfo& info = tag_infos[std::size_t(attribute.tag)];
  auto out = fmt::format_to(context.out(), ".{{ .{} = ", info.name);
  switch (info.payload) {
    case PayloadKind::none:
      out = fmt::format_to(out, "void");
      break;
    case PayloadKind::unknown:
      out = fmt::format_to(out, "{}", attribute.unknown);
      break;
    case PayloadKind::underline:
      out = formatEnum(out, underline_names, std::uint8_t(attribute.underline));
      break;
    case PayloadKind::rgb:
      // The components print as decimal numbers, so 1, 2, 3 gives ".{ .r = 1, .g = 2, .b = 3 }".
      out = fmt::format_to(out, ".{{ .r = {}, .g = {}, .b = {} }}", attribute.rgb.r, attribute.rgb.g,
                           attribute.rgb.b);
      break;
    case PayloadKind::palette:
      out = fmt::format_to(out, "{}", attribute.palette);
      break;
    case PayloadKind::name:
      out = formatEnum(out, color_names, std::uint8_t(attribute.name));
      break;
  }
  return fmt::format_to(out, " }}");
}

// Prints both parameter lists in full. With 26 as both, the text is ".{ .full = { 26 }, .partial =
// { 26 } }"; an empty list leaves two spaces between its braces.
fmt::format_context::iterator fmt::formatter<Attribute::Unknown>::format(const Attribute::Unknown& unknown,
                                                                         fmt::format_context& context) const {
  return fmt::format_to(context.out(), ".{{ .full = {{ {} }}, .partial = {{ {} }} }}", fmt::join(unknown.full, ", "),
                        fmt::join(unknown.partial, ", "));
}
