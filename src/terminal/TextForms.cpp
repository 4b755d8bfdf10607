/*
 * Turns parser records and whole parser actions into text by appending to the output of a running
 * fmt call. The helpers take an output iterator and hand back the advanced one, which the next
 * write must continue from. For an action, the formatter writes the wrapper and the tag name,
 * writePayload adds the value that belongs to the tag, and the closing brace follows.
 * Intermediates appear as raw text in the ESC and CSI record forms, but as decimal byte lists in
 * the DCS form and inside actions.
 */
#include "terminal/TextForms.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "terminal/osc/CommandText.h"

namespace {

using nimbrel::terminal::ByteList;
using nimbrel::terminal::Parser;
using Out = fmt::format_context::iterator;

Out put(Out out, std::string_view text) { return std::copy(text.begin(), text.end(), out); }

// 'A' (U+41): the character itself, then its number.
Out writeCodepoint(Out out, char32_t codepoint) {
  // UTF-8 is built by hand: the lead byte holds the length marker and the top bits, each later
  // byte six more bits. U+E9 takes the two-byte branch: 0xC0 | 3 gives 0xC3, and 0x80 | 0x29 gives
  // 0xA9.
  std::array<char, 4> utf8;
  std::size_t length = 0;
  if (codepoint < 0x80) {
    utf8[length++] = char(codepoint);
  } else if (codepoint < 0x800) {
    utf8[length++] = char(0xC0 | (codepoint >> 6));
    utf8[length++] = char(0x80 | (codepoint & 0x3F));
  } else if (codepoint < 0x10000) {
    utf8[length++] = char(0xE0 | (codepoint >> 12));
    utf8[length++] = char(0x80 | ((codepoint >> 6) & 0x3F));
    utf8[length++] = char(0x80 | (codepoint & 0x3F));
  } else {
    utf8[length++] = char(0xF0 | (codepoint >> 18));
    utf8[length++] = char(0x80 | ((codepoint >> 12) & 0x3F));
    utf8[length++] = char(0x80 | ((codepoint >> 6) & 0x3F));
    utf8[length++] = char(0x80 | (codepoint & 0x3F));
  }
  return fmt::format_to(out, "'{}' (U+{:X})", std::string_view(utf8.data(), length), unsigned(codepoint));
}

// Indexed by the tag's numeric value, so the names must stand in the order of Parser::Action::Tag.
// The assertion below ties the table's length to the last tag; it does not notice two names that
// are swapped.
constexpr std::array<std::string_view, 11> action_tag_names = {
    "print",   "execute",    "csi_dispatch", "esc_dispatch", "osc_dispatch", "dcs_hook",
    "dcs_put", "dcs_unhook", "apc_start",    "apc_put",      "apc_end",
};
static_assert(action_tag_names.size() == std::size_t(Parser::Action::Tag::apc_end) + 1);

Out writePayload(Out out, const Parser::Action& action) {
  using Tag = Parser::Action::Tag;
  // Reads just the member that goes with the tag. Tags that carry no value are written as void.
  switch (action.tag) {
    case Tag::print:
      return writeCodepoint(out, action.codepoint);
    case Tag::execute:
    case Tag::dcs_put:
    case Tag::apc_put:
      return fmt::format_to(out, "0x{:x}", action.byte);
    case Tag::csi_dispatch: {
      const Parser::CsiRecord& csi = action.csi;
      // In an fmt format string a doubled brace stands for one literal brace. The final byte is
      // passed as a number here, so 'm' reads 109.
      return fmt::format_to(
          out, ".{{ .intermediates = {}, .params = {{ {} }}, .params_sep = .{{ .mask = {} }}, .final = {} }}",
          ByteList{csi.intermediates}, fmt::join(csi.params, ", "), csi.params_sep.mask, csi.final);
    }
    case Tag::esc_dispatch:
      return fmt::format_to(out, ".{{ .intermediates = {}, .final = {} }}", ByteList{action.esc.intermediates},
                            action.esc.final);
    case Tag::osc_dispatch:
      return fmt::format_to(out, "{}", nimbrel::terminal::osc::NestedCommand{*action.osc});
    case Tag::dcs_hook:
      return fmt::format_to(out, "{}", action.dcs);
    case Tag::dcs_unhook:
    case Tag::apc_start:
    case Tag::apc_end:
      return put(out, "void");
  }
  return out;
}

}  // namespace

// The views refer to string literals, so the result stays valid for the whole run of the program.
std::string_view nimbrel::terminal::actionTagName(Parser::Action::Tag tag) noexcept {
  return action_tag_names[std::size_t(tag)];
}

Out fmt::formatter<Parser::EscRecord>::format(const Parser::EscRecord& esc, fmt::format_context& context) const {
  // The cast to char makes fmt write the final byte as a character: 'B' rather than 66.
  return fmt::format_to(context.out(), "ESC {} {}", esc.intermediates, char(esc.final));
}

Out fmt::formatter<Parser::CsiRecord>::format(const Parser::CsiRecord& csi, fmt::format_context& context) const {
  return fmt::format_to(context.out(), "ESC [ {} {{ {} }} {}", csi.intermediates, fmt::join(csi.params, ", "),
                        char(csi.final));
}

Out fmt::formatter<Parser::DcsRecord>::format(const Parser::DcsRecord& dcs, fmt::format_context& context) const {
  return fmt::format_to(context.out(), ".{{ .intermediates = {}, .params = {{ {} }}, .final = {} }}",
                        ByteList{dcs.intermediates}, fmt::join(dcs.params, ", "), dcs.final);
}

Out fmt::formatter<ByteList>::format(ByteList list, fmt::format_context& context) const {
  Out out = put(context.out(), "{ ");
  std::string_view separator;
  for (const char byte : list.bytes) {
    // As std::uint8_t the byte is a number to fmt, where a char would be written as a character;
    // 0xFF reads 255 even where char is signed. The separator is empty on the first pass, so no
    // comma leads the list.
    out = fmt::format_to(out, "{}{}", separator, std::uint8_t(byte));
    separator = ", ";
  }
  return put(out, " }");
}

Out fmt::formatter<Parser::Action>::format(const Parser::Action& action, fmt::format_context& context) const {
  Out out = fmt::format_to(context.out(), "terminal.Parser.Action{{ .{} = ", actionTagName(action.tag));
  return put(writePayload(out, action), " }");
}
