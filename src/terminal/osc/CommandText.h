#pragma once

// The text form of an OSC command in log lines. It follows the core's rules
// for values: a union is its tag and payload, a record its fields, a number
// is decimal, an enumeration value its name; a byte string is a list of its
// decimal byte values, an absent optional is null, a boolean true or false.
//
//   terminal.osc.Command{ .change_window_title = { 104, 105 } }
//   .{ .report_pwd = .{ .value = { 47 } } }        nested in another value
//
// A kitty colour key keeps its own form (7, cursor_text).

#include <fmt/core.h>

#include <string_view>

#include "terminal/TextForms.h"
#include "terminal/osc/Command.h"

namespace nimbrel::terminal::osc {

// A command printed inside another value, as a parser action's payload.
struct NestedCommand {
  const Command& command;
};

// The name of the command's tag, as the text form writes it:
// "change_window_title".
std::string_view tagName(const Command& command) noexcept;

// The names of the commands' enumeration values, as the text form writes
// them; empty for a value without a name.
std::string_view valueName(SemanticPrompt::Action value) noexcept;
std::string_view valueName(ColorOperation::Op value) noexcept;
std::string_view valueName(ConemuProgressReport::State value) noexcept;
std::string_view valueName(KittyTextSizing::VAlign value) noexcept;
std::string_view valueName(KittyTextSizing::HAlign value) noexcept;
std::string_view valueName(ContextSignal::Action value) noexcept;
std::string_view valueName(Terminator value) noexcept;
std::string_view valueName(parsers::color::Dynamic value) noexcept;

}  // namespace nimbrel::terminal::osc

template <>
struct fmt::formatter<nimbrel::terminal::osc::Command> : nimbrel::terminal::PlainFormatter {
  fmt::format_context::iterator format(const nimbrel::terminal::osc::Command& command,
                                       fmt::format_context& context) const;
};

template <>
struct fmt::formatter<nimbrel::terminal::osc::NestedCommand> : nimbrel::terminal::PlainFormatter {
  fmt::format_context::iterator format(nimbrel::terminal::osc::NestedCommand nested,
                                       fmt::format_context& context) const;
};
