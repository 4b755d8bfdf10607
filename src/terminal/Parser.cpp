#include "terminal/Parser.h"

#include <type_traits>

#include <fmt/format.h>

#include "Log.h"

namespace nimbrel::terminal {

static_assert(std::is_trivially_copyable_v<Parser::Action> && sizeof(Parser::Action) == 48);

namespace {

constexpr bool isDigit(std::uint8_t byte) { return byte >= '0' && byte <= '9'; }

}  // namespace

std::optional<Parser::Action> Parser::transitionAction(TransitionAction action, std::uint8_t byte) {
  switch (action) {
    case TransitionAction::none:
    case TransitionAction::ignore:
    case TransitionAction::osc_put:  // the caller's OSC parser takes the byte
      return std::nullopt;
    case TransitionAction::print:
      return Action::print(byte);
    case TransitionAction::execute:
      return Action::execute(byte);
    case TransitionAction::collect:
      collect(byte);
      return std::nullopt;
    case TransitionAction::param:
      if (isDigit(byte)) {
        addDigit(byte);
      } else {
        endParam(byte);
      }
      return std::nullopt;
    case TransitionAction::esc_dispatch:
      return Action::escDispatch({intermediates(), byte});
    case TransitionAction::csi_dispatch:
      return csiDispatch(byte);
    case TransitionAction::put:
      return Action::dcsPut(byte);
    case TransitionAction::apc_put:
      return Action::apcPut(byte);
  }
  return std::nullopt;
}

std::optional<Parser::Action> Parser::entryAction(State next, std::uint8_t byte) {
  switch (next) {
    case State::escape:
    case State::csi_entry:
    case State::dcs_entry:
      clear();
      return std::nullopt;
    case State::dcs_passthrough:
      if (params_len_ == max_params) return std::nullopt;
      storePendingParam();
      return Action::dcsHook({intermediates(), params(), byte});
    case State::sos_pm_apc_string:
      return Action::apcStart();
    case State::ground:
    case State::escape_intermediate:
    case State::csi_intermediate:
    case State::csi_param:
    case State::csi_ignore:
    case State::dcs_param:
    case State::dcs_intermediate:
    case State::dcs_ignore:
    case State::osc_string:  // the caller's OSC parser has been reset
      return std::nullopt;
  }
  return std::nullopt;
}

void Parser::collect(std::uint8_t byte) {
  if (intermediates_len_ == max_intermediates) {
    log(Level::warning, "parser", "invalid intermediates count");
    return;
  }
  intermediates_[intermediates_len_++] = char(byte);
}

void Parser::storePendingParam() {
  if (param_digits_ != 0) params_[params_len_++] = param_value_;
}

std::optional<Parser::Action> Parser::csiDispatch(std::uint8_t final) {
  if (params_len_ == max_params) return std::nullopt;
  storePendingParam();
  const Action action = Action::csiDispatch({intermediates(), params(), params_sep_, final});
  if (final != 'm' && !params_sep_.empty()) {
    log(Level::warning, "parser", "CSI colon or mixed separators only allowed for 'm' command, got: {}", action);
    return std::nullopt;
  }
  return action;
}

}  // namespace nimbrel::terminal

namespace {

using nimbrel::terminal::Parser;
using Out = fmt::memory_buffer;

void writeIntermediates(Out& out, std::string_view intermediates) {
  out.append(std::string_view(".{ .intermediates = { "));
  bool first = true;
  for (const char byte : intermediates) {
    fmt::format_to(std::back_inserter(out), "{}{}", first ? "" : ", ", std::uint8_t(byte));
    first = false;
  }
  out.append(std::string_view(" }"));
}

void writeParams(Out& out, std::span<const std::uint16_t> params) {
  fmt::format_to(std::back_inserter(out), ", .params = {{ {} }}", fmt::join(params, ", "));
}

void writeCodepoint(Out& out, char32_t codepoint) {
  char utf8[4];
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
  fmt::format_to(std::back_inserter(out), "'{}' (U+{:X})", std::string_view(utf8, length), unsigned(codepoint));
}

void writePayload(Out& out, const Parser::Action& action) {
  using Tag = Parser::Action::Tag;
  const auto hex = [&](std::uint8_t byte) { fmt::format_to(std::back_inserter(out), "0x{:x}", byte); };
  switch (action.tag) {
    case Tag::print:
      writeCodepoint(out, action.codepoint);
      return;
    case Tag::execute:
    case Tag::dcs_put:
    case Tag::apc_put:
      hex(action.byte);
      return;
    case Tag::csi_dispatch:
      writeIntermediates(out, action.csi.intermediates);
      writeParams(out, action.csi.params);
      fmt::format_to(std::back_inserter(out), ", .params_sep = .{{ .mask = {} }}, .final = {} }}",
                     action.csi.params_sep.mask, action.csi.final);
      return;
    case Tag::esc_dispatch:
      writeIntermediates(out, action.esc.intermediates);
      fmt::format_to(std::back_inserter(out), ", .final = {} }}", action.esc.final);
      return;
    case Tag::osc_dispatch:
      // The command's own text form belongs to the OSC parser; until it has
      // one, the pointer names the command.
      fmt::format_to(std::back_inserter(out), "terminal.osc.Command@{}", fmt::ptr(action.osc));
      return;
    case Tag::dcs_hook:
      writeIntermediates(out, action.dcs.intermediates);
      writeParams(out, action.dcs.params);
      fmt::format_to(std::back_inserter(out), ", .final = {} }}", action.dcs.final);
      return;
    case Tag::dcs_unhook:
    case Tag::apc_start:
    case Tag::apc_end:
      out.append(std::string_view("void"));
      return;
  }
}

constexpr std::string_view tagName(Parser::Action::Tag tag) {
  using Tag = Parser::Action::Tag;
  switch (tag) {
    case Tag::print:
      return "print";
    case Tag::execute:
      return "execute";
    case Tag::csi_dispatch:
      return "csi_dispatch";
    case Tag::esc_dispatch:
      return "esc_dispatch";
    case Tag::osc_dispatch:
      return "osc_dispatch";
    case Tag::dcs_hook:
      return "dcs_hook";
    case Tag::dcs_put:
      return "dcs_put";
    case Tag::dcs_unhook:
      return "dcs_unhook";
    case Tag::apc_start:
      return "apc_start";
    case Tag::apc_put:
      return "apc_put";
    case Tag::apc_end:
      return "apc_end";
  }
  return "";
}

}  // namespace

fmt::format_context::iterator fmt::formatter<Parser::Action>::format(const Parser::Action& action,
                                                                     fmt::format_context& context) const {
  Out out;
  fmt::format_to(std::back_inserter(out), "terminal.Parser.Action{{ .{} = ", tagName(action.tag));
  writePayload(out, action);
  out.append(std::string_view(" }"));
  return fmt::formatter<fmt::string_view>::format({out.data(), out.size()}, context);
}
