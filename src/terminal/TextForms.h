#pragma once

// How log lines write the VT parser's records and small values:
//
//   ESC record   ESC ( B                  intermediates and final byte as they are
//   CSI record   ESC [ ? { 25 } h         separators are not shown
//   DCS record   .{ .intermediates = { 36 }, .params = {  }, .final = 113 }
//   ByteList     { 40, 41 }               a byte string as decimal byte values
//   EnumText     .all  or  @enumFromInt(2)
//
// The parser action's own form is declared with the action (Parser.h). Every
// form writes straight into the log line, so a line that goes to no
// destination is never formatted.

#include <fmt/core.h>

#include <array>
#include <cstddef>
#include <string_view>

#include "base/EnumText.h"
#include "platform/log/ForeignArgument.h"
#include "terminal/Parser.h"

namespace nimbrel::terminal {

struct ByteList {
  std::string_view bytes;
};

using nimbrel::EnumText;
using nimbrel::enumText;

// The forms take no format options.
struct PlainFormatter {
  constexpr fmt::format_parse_context::iterator parse(fmt::format_parse_context& context) const {
    return context.begin();
  }
};

// The name of an action's tag ("csi_dispatch"), followed by a zero byte.
std::string_view actionTagName(Parser::Action::Tag tag) noexcept;

}  // namespace nimbrel::terminal

template <>
struct fmt::formatter<nimbrel::terminal::Parser::EscRecord> : nimbrel::terminal::PlainFormatter {
  fmt::format_context::iterator format(const nimbrel::terminal::Parser::EscRecord& esc,
                                       fmt::format_context& context) const;
};

template <>
struct fmt::formatter<nimbrel::terminal::Parser::CsiRecord> : nimbrel::terminal::PlainFormatter {
  fmt::format_context::iterator format(const nimbrel::terminal::Parser::CsiRecord& csi,
                                       fmt::format_context& context) const;
};

template <>
struct fmt::formatter<nimbrel::terminal::Parser::DcsRecord> : nimbrel::terminal::PlainFormatter {
  fmt::format_context::iterator format(const nimbrel::terminal::Parser::DcsRecord& dcs,
                                       fmt::format_context& context) const;
};

template <>
struct fmt::formatter<nimbrel::terminal::ByteList> : nimbrel::terminal::PlainFormatter {
  fmt::format_context::iterator format(nimbrel::terminal::ByteList list, fmt::format_context& context) const;
};

// The sequence an error message shows.
template <>
struct nimbrel::LogFormOf<nimbrel::terminal::Parser::CsiRecord> {
  static constexpr ForeignForm form = ForeignForm::csi_sequence;
};
