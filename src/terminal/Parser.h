#pragma once

// The DEC VT parser: a byte-at-a-time state machine that turns the bytes of a
// control sequence into actions. It knows nothing of the screen; a stream
// steps it while a sequence is being read and dispatches what it returns.
//
// OSC strings go to an OSC command parser that the caller owns and passes to
// each step: the parser resets it when a string starts, feeds it the string's
// bytes and asks it for the command when the string ends.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <fmt/core.h>

#include "terminal/ParserTable.h"

namespace nimbrel::terminal {

namespace osc {
struct Command;
}

template <class T>
concept OscCommandParser = requires(T& parser, std::uint8_t byte) {
  parser.reset();
  parser.next(byte);
  // The command the string made, or null for none; it lives in the parser.
  { parser.end(byte) } -> std::convertible_to<const osc::Command*>;
};

class Parser {
 public:
  using State = ParserState;

  static constexpr std::size_t max_intermediates = 4;
  static constexpr std::size_t max_params = 24;

  // Bit i is set when parameter i was ended by ':' (a sub-parameter follows).
  struct ParamsSeparators {
    std::uint32_t mask = 0;

    constexpr bool colonAfter(std::size_t i) const { return (mask >> i) & 1; }
    constexpr bool empty() const { return mask == 0; }
    friend constexpr bool operator==(ParamsSeparators, ParamsSeparators) = default;
  };

  // The records below refer to the parser's own storage: they are valid until
  // the next byte is parsed.
  struct EscRecord {
    std::string_view intermediates;
    std::uint8_t final;
  };
  struct CsiRecord {
    std::string_view intermediates;
    std::span<const std::uint16_t> params;
    ParamsSeparators params_sep;
    std::uint8_t final;
  };
  struct DcsRecord {
    std::string_view intermediates;
    std::span<const std::uint16_t> params;
    std::uint8_t final;
  };

  class Action {
   public:
    enum class Tag : std::uint8_t {
      print,
      execute,
      csi_dispatch,
      esc_dispatch,
      osc_dispatch,
      dcs_hook,
      dcs_put,
      dcs_unhook,
      apc_start,
      apc_put,
      apc_end,
    };

    static constexpr Action print(char32_t codepoint) { return {Tag::print, codepoint}; }
    static constexpr Action execute(std::uint8_t byte) { return {Tag::execute, byte}; }
    static constexpr Action csiDispatch(CsiRecord csi) { return {Tag::csi_dispatch, csi}; }
    static constexpr Action escDispatch(EscRecord esc) { return {Tag::esc_dispatch, esc}; }
    static constexpr Action oscDispatch(const osc::Command* osc) { return {Tag::osc_dispatch, osc}; }
    static constexpr Action dcsHook(DcsRecord dcs) { return {Tag::dcs_hook, dcs}; }
    static constexpr Action dcsPut(std::uint8_t byte) { return {Tag::dcs_put, byte}; }
    static constexpr Action dcsUnhook() { return {Tag::dcs_unhook, std::uint8_t(0)}; }
    static constexpr Action apcStart() { return {Tag::apc_start, std::uint8_t(0)}; }
    static constexpr Action apcPut(std::uint8_t byte) { return {Tag::apc_put, byte}; }
    static constexpr Action apcEnd() { return {Tag::apc_end, std::uint8_t(0)}; }

    Tag tag;
    // The payload of the tag: print has a code point; execute, dcs_put and
    // apc_put a byte; the dispatches and dcs_hook their records.
    union {
      char32_t codepoint;
      std::uint8_t byte;
      CsiRecord csi;
      EscRecord esc;
      const osc::Command* osc;
      DcsRecord dcs;
    };

   private:
    constexpr Action(Tag tag, char32_t codepoint) : tag(tag), codepoint(codepoint) {}
    constexpr Action(Tag tag, std::uint8_t byte) : tag(tag), byte(byte) {}
    constexpr Action(Tag tag, CsiRecord csi) : tag(tag), csi(csi) {}
    constexpr Action(Tag tag, EscRecord esc) : tag(tag), esc(esc) {}
    constexpr Action(Tag tag, const osc::Command* osc) : tag(tag), osc(osc) {}
    constexpr Action(Tag tag, DcsRecord dcs) : tag(tag), dcs(dcs) {}
  };

  // The exit, transition and entry actions of one step, in that order.
  using Actions = std::array<std::optional<Action>, 3>;

  // One step of the parser for `byte`.
  template <OscCommandParser Osc>
  Actions next(std::uint8_t byte, Osc& osc);

  // The parameters and final byte of a CSI sequence read in one loop, with
  // the effect the steps of `next` would have: from `escape` (at its "["),
  // `csi_entry` or `csi_param`. Stops at the first byte the loop does not
  // take, which is left to `next`; a dispatched sequence goes to `dispatch`.
  // Returns the bytes taken.
  template <class Dispatch>
  std::size_t nextCsiRun(std::span<const std::uint8_t> bytes, Dispatch&& dispatch);

  State state() const { return state_; }

  // Starts a sequence at an ESC that the caller met in text.
  void enterEscape() {
    state_ = State::escape;
    clear();
  }

  // What the sequence being read has collected so far.
  std::string_view intermediates() const { return {intermediates_.data(), intermediates_len_}; }
  std::span<const std::uint16_t> params() const { return {params_.data(), params_len_}; }

 private:
  void clear() {
    intermediates_len_ = 0;
    params_len_ = 0;
    params_sep_ = {};
    param_value_ = 0;
    param_pending_ = false;
  }

  static constexpr bool isDigit(std::uint8_t byte) { return byte >= '0' && byte <= '9'; }
  static constexpr bool isCsiFinal(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

  // A digit or separator of a CSI parameter, taken without the table; false
  // for any other byte.
  bool csiParamByte(std::uint8_t byte) {
    if (isDigit(byte)) {
      if (params_len_ < max_params) addDigit(byte);
      return true;
    }
    if (byte == ':' || byte == ';') {
      endParam(byte);
      return true;
    }
    return false;
  }

  // The digits and separators from `p` on, as csiParamByte takes them one by
  // one; returns where they end. The pending parameter lives in locals while
  // the loop runs: stores through `this` could alias the input bytes, which
  // would make the compiler reload it after every byte.
  std::size_t takeCsiParams(std::span<const std::uint8_t> bytes, std::size_t p);

  // The bytes of CSI parameters skip the table; false for the bytes that do not.
  bool csiParamShortcut(std::uint8_t byte, std::optional<Action>& action) {
    if (csiParamByte(byte)) return true;
    if (byte >= 0x20 || byte == 0x1B) return byte == 0x7F;  // DEL does nothing
    // C0 controls up to SI run at once, CAN and SUB abandon the sequence, the
    // rest do nothing.
    if (byte <= 0x0F) {
      action = Action::execute(byte);
    } else if (byte == 0x18 || byte == 0x1A) {
      state_ = State::ground;
    }
    return true;
  }
  // A step by the transition table.
  template <OscCommandParser Osc>
  Actions step(std::uint8_t byte, Osc& osc);
  // The byte after an ESC inside a DCS string: only "\\" ends the string;
  // with any other byte the ESC is payload (tmux's control mode carries
  // escape sequences in its replies).
  template <OscCommandParser Osc>
  Actions afterDcsEscape(std::uint8_t byte, Osc& osc);

  std::optional<Action> transitionAction(TransitionAction action, std::uint8_t byte);
  std::optional<Action> entryAction(State next, std::uint8_t byte);

  void collect(std::uint8_t byte);
  void addDigit(std::uint8_t digit) {
    const unsigned scaled = std::min(param_value_ * 10u, 65535u) + (digit - '0');
    param_value_ = std::uint16_t(std::min(scaled, 65535u));
    param_pending_ = true;
  }
  void endParam(std::uint8_t separator) {
    if (params_len_ == max_params) return;
    if (separator == ':') params_sep_.mask |= 1u << params_len_;
    params_[params_len_++] = param_value_;
    param_value_ = 0;
    param_pending_ = false;
  }
  void storePendingParam();
  std::optional<Action> csiDispatch(std::uint8_t final);

  State state_ = State::ground;
  std::array<char, max_intermediates> intermediates_{};
  std::uint8_t intermediates_len_ = 0;
  std::array<std::uint16_t, max_params> params_{};
  std::uint8_t params_len_ = 0;
  ParamsSeparators params_sep_;
  std::uint16_t param_value_ = 0;
  // A parameter has digits that no separator has stored yet.
  bool param_pending_ = false;
  // An ESC was read inside a DCS string.
  bool dcs_escape_ = false;
};

template <OscCommandParser Osc>
Parser::Actions Parser::next(std::uint8_t byte, Osc& osc) {
  if (state_ == State::dcs_passthrough) [[unlikely]] {
    if (dcs_escape_) return afterDcsEscape(byte, osc);
    if (byte == 0x1B) {
      dcs_escape_ = true;
      return {};
    }
  }
  return step(byte, osc);
}

template <OscCommandParser Osc>
Parser::Actions Parser::afterDcsEscape(std::uint8_t byte, Osc& osc) {
  dcs_escape_ = false;
  // The actions of both steps, in order; neither pair makes more than three.
  Actions actions;
  std::size_t count = 0;
  const auto add = [&](const Actions& more) {
    for (const std::optional<Action>& action : more) {
      if (action) actions[count++] = action;
    }
  };
  if (byte == '\\') {
    add(step(0x1B, osc));
  } else {
    actions[count++] = Action::dcsPut(0x1B);
  }
  add(next(byte, osc));
  return actions;
}

template <OscCommandParser Osc>
Parser::Actions Parser::step(std::uint8_t byte, Osc& osc) {
  Actions actions;
  if (state_ == State::escape && byte == '[') {
    state_ = State::csi_entry;  // entering escape has cleared the sequence already
    return actions;
  }
  if (state_ == State::csi_param && csiParamShortcut(byte, actions[1])) return actions;

  const Transition transition = terminal::transition(byte, state_);
  const bool changes = transition.next != state_;
  if (changes) {
    switch (state_) {
      case State::osc_string:
        if (const osc::Command* command = osc.end(byte)) actions[0] = Action::oscDispatch(command);
        break;
      case State::dcs_passthrough:
        actions[0] = Action::dcsUnhook();
        break;
      case State::sos_pm_apc_string:
        actions[0] = Action::apcEnd();
        break;
      case State::ground:
      case State::escape:
      case State::escape_intermediate:
      case State::csi_entry:
      case State::csi_intermediate:
      case State::csi_param:
      case State::csi_ignore:
      case State::dcs_entry:
      case State::dcs_param:
      case State::dcs_intermediate:
      case State::dcs_ignore:
        break;
    }
  }
  if (transition.action == TransitionAction::osc_put) {
    osc.next(byte);
  } else {
    actions[1] = transitionAction(transition.action, byte);
  }
  if (changes) {
    if (transition.next == State::osc_string) osc.reset();
    actions[2] = entryAction(transition.next, byte);
  }
  state_ = transition.next;
  return actions;
}

template <class Dispatch>
std::size_t Parser::nextCsiRun(std::span<const std::uint8_t> bytes, Dispatch&& dispatch) {
  std::size_t p = 0;
  if (state_ == State::escape) {
    if (bytes.empty() || bytes[0] != '[') return 0;
    state_ = State::csi_entry;
    p = 1;
  }
  // In csi_entry a digit or ";" starts the parameters; ":" and the private
  // markers go through the table.
  if (state_ == State::csi_entry && p < bytes.size() && (isDigit(bytes[p]) || bytes[p] == ';')) {
    state_ = State::csi_param;
  }
  if (state_ == State::csi_param) p = takeCsiParams(bytes, p);
  if (p < bytes.size() && (state_ == State::csi_entry || state_ == State::csi_param) && isCsiFinal(bytes[p])) {
    state_ = State::ground;
    if (const std::optional<Action> action = csiDispatch(bytes[p])) dispatch(*action);
    ++p;
  }
  return p;
}

}  // namespace nimbrel::terminal

// The debug text form of an action, as log lines show it:
//   terminal.Parser.Action{ .csi_dispatch = .{ .intermediates = {  }, .params = { 1, 2 }, ... } }
// Written with the records' forms in TextForms.cpp.
template <>
struct fmt::formatter<nimbrel::terminal::Parser::Action> {
  constexpr fmt::format_parse_context::iterator parse(fmt::format_parse_context& context) const {
    return context.begin();
  }
  fmt::format_context::iterator format(const nimbrel::terminal::Parser::Action& action,
                                       fmt::format_context& context) const;
};
