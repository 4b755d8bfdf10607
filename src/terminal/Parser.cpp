/*
 * Carries out what the transition table asks for: bytes either change the stored intermediates and
 * parameters or become an Action for the caller. A step runs transitionAction before entryAction,
 * and entering a new sequence clears what the last one left behind. takeCsiParams and csiDispatch
 * also serve nextCsiRun, which bypasses the table, so both paths must keep the same limits and the
 * same pending parameter.
 */
#include "terminal/Parser.h"

#include <type_traits>

#include "platform/log/Log.h"

namespace nimbrel::terminal {

// The largest payload, CsiRecord, takes 40 bytes on a 64-bit target (two 16-byte views, the mask,
// the final byte and padding); the aligned tag brings the action to 48.
static_assert(std::is_trivially_copyable_v<Parser::Action> && sizeof(Parser::Action) == 48);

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
        // Digits may still arrive when the 24 places are taken; they touch only the pending value,
        // and the length checks before storePendingParam keep it out of the array.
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
      // Only the hook is withheld: the state still becomes dcs_passthrough, so the payload and the
      // unhook are reported.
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

std::size_t Parser::takeCsiParams(std::span<const std::uint8_t> bytes, std::size_t p) {
  // Capping the value at 65535 after each digit gives what capping the
  // product before adding the digit gives: a capped value stays capped.
  constexpr unsigned last_separator = ';' - '0';
  unsigned value = param_value_;
  bool pending = param_pending_;
  std::uint8_t len = params_len_;
  std::uint32_t separators = params_sep_.mask;
  for (; p < bytes.size() && len < max_params; ++p) {
    // The subtraction is unsigned, so bytes below '0' wrap to huge values and end the loop; ':'
    // gives 10 and ';' gives 11.
    const unsigned code = bytes[p] - unsigned{'0'};
    if (code < 10) {
      value = value * 10 + code;
      if (value > 65535) [[unlikely]] value = 65535;
      pending = true;
    } else if (code <= last_separator) {
      separators |= unsigned{code == ':' - '0'} << len;
      params_[len++] = std::uint16_t(value);
      value = 0;
      pending = false;
    } else {
      break;
    }
  }
  // With every place taken, digits change nothing and separators are dropped.
  while (p < bytes.size() && bytes[p] - unsigned{'0'} <= last_separator) ++p;
  // Writing the pending value back lets a number go on in the next run: "1" and then "2m" give 12.
  param_value_ = std::uint16_t(value);
  param_pending_ = pending;
  params_len_ = len;
  params_sep_.mask = separators;
  return p;
}

void Parser::storePendingParam() {
  // Needs a free place in params_, which both callers check first. A trailing empty field stores
  // nothing, so "5;" gives one parameter.
  if (param_pending_) params_[params_len_++] = param_value_;
}

std::optional<Parser::Action> Parser::csiDispatch(std::uint8_t final) {
  if (params_len_ == max_params) return std::nullopt;
  storePendingParam();
  // The action is built where it is returned: a copy of it would be read back
  // in wider pieces than it was written, which stalls.
  if (final != 'm' && !params_sep_.empty()) {
    log(Level::warning, "parser", "CSI colon or mixed separators only allowed for 'm' command, got: {}",
        Action::csiDispatch({intermediates(), params(), params_sep_, final}));
    return std::nullopt;
  }
  return Action::csiDispatch({intermediates(), params(), params_sep_, final});
}

}  // namespace nimbrel::terminal
