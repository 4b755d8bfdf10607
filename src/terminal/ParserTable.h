#pragma once

// The transitions of the DEC VT parser: for every input byte and state, the
// state that follows and the action that goes with the move. The table is a
// constant; ParserTable.cpp builds it at compile time from a short list of
// rules.

#include <array>
#include <cstddef>
#include <cstdint>

namespace nimbrel::terminal {

// The states of the DEC ANSI parser diagram, in this numbering.
enum class ParserState : std::uint8_t {
  ground,
  escape,
  escape_intermediate,
  csi_entry,
  csi_intermediate,
  csi_param,
  csi_ignore,
  dcs_entry,
  dcs_param,
  dcs_intermediate,
  dcs_passthrough,
  dcs_ignore,
  osc_string,
  sos_pm_apc_string,
};
inline constexpr std::size_t parser_state_count = std::size_t(ParserState::sos_pm_apc_string) + 1;

enum class TransitionAction : std::uint8_t {
  none,
  ignore,
  print,
  execute,
  collect,
  param,
  esc_dispatch,
  csi_dispatch,
  put,
  osc_put,
  apc_put,
};

struct Transition {
  ParserState next;
  TransitionAction action;

  friend constexpr bool operator==(Transition, Transition) = default;
};

// Indexed by input byte, then by state.
using TransitionTable = std::array<std::array<Transition, parser_state_count>, 256>;

extern const TransitionTable transition_table;

inline Transition transition(std::uint8_t byte, ParserState state) {
  return transition_table[byte][std::size_t(state)];
}

}  // namespace nimbrel::terminal
