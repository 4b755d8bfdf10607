#include "terminal/ParserTable.h"

namespace nimbrel::terminal {
namespace {

using enum ParserState;
using enum TransitionAction;

// A move out of a state; `stays` keeps the current state whatever `next` says.
struct Move {
  ParserState next;
  TransitionAction action;
  bool stays = false;
};

constexpr Move stay(TransitionAction action) { return {ground, action, true}; }
constexpr Move to(ParserState next, TransitionAction action = none) { return {next, action}; }

// One state's moves for the 7-bit bytes, by column: C0 controls, 0x20-0x2F,
// 0x30-0x3F, 0x40-0x7E and DEL.
struct StateMoves {
  ParserState state;
  Move c0, x20, x30, x40, del;
};

constexpr StateMoves rows[] = {
    {ground, stay(execute), stay(print), stay(print), stay(print), stay(print)},
    {escape, stay(execute), to(escape_intermediate, collect), to(ground, esc_dispatch), to(ground, esc_dispatch),
     stay(ignore)},
    {escape_intermediate, stay(execute), stay(collect), to(ground, esc_dispatch), to(ground, esc_dispatch),
     stay(ignore)},
    {csi_entry, stay(execute), to(csi_intermediate, collect), to(csi_param, param), to(ground, csi_dispatch),
     stay(ignore)},
    {csi_intermediate, stay(execute), stay(collect), to(csi_ignore), to(ground, csi_dispatch), stay(ignore)},
    {csi_param, stay(execute), to(csi_intermediate, collect), stay(param), to(ground, csi_dispatch), stay(ignore)},
    {csi_ignore, stay(execute), stay(ignore), stay(ignore), to(ground), stay(ignore)},
    {dcs_entry, stay(ignore), to(dcs_intermediate, collect), to(dcs_param, param), to(dcs_passthrough), stay(ignore)},
    {dcs_param, stay(ignore), to(dcs_intermediate, collect), stay(param), to(dcs_passthrough), stay(ignore)},
    {dcs_intermediate, stay(ignore), stay(collect), to(dcs_ignore), to(dcs_passthrough), stay(ignore)},
    {dcs_passthrough, stay(put), stay(put), stay(put), stay(put), stay(ignore)},
    {dcs_ignore, stay(ignore), stay(none), stay(none), stay(none), stay(none)},
    {osc_string, stay(ignore), stay(osc_put), stay(osc_put), stay(osc_put), stay(osc_put)},
    {sos_pm_apc_string, stay(apc_put), stay(apc_put), stay(apc_put), stay(apc_put), stay(apc_put)},
};

struct Range {
  ParserState state;
  std::uint8_t first, last;
  Move move;
};

// Where a state treats part of a column differently from the rest of it.
constexpr Range exceptions[] = {
    {escape, 'P', 'P', to(dcs_entry)},
    {escape, 'X', 'X', to(sos_pm_apc_string)},
    {escape, '^', '_', to(sos_pm_apc_string)},
    {escape, '[', '[', to(csi_entry)},
    {escape, ']', ']', to(osc_string)},
    {csi_entry, ':', ':', to(csi_ignore)},
    {csi_entry, '<', '?', to(csi_param, collect)},
    {csi_param, '<', '?', to(csi_ignore)},
    {dcs_entry, ':', ':', to(dcs_ignore)},
    {dcs_entry, '<', '?', to(dcs_param, collect)},
    {dcs_param, ':', ':', to(dcs_ignore)},
    {dcs_param, '<', '?', to(dcs_ignore)},
    // OSC strings end at BEL and keep every byte from 0x20 up, C1 included.
    {osc_string, 0x07, 0x07, to(ground)},
    {osc_string, 0x80, 0xFF, stay(osc_put)},
    // DCS payloads are UTF-8 (tmux's control mode): 8-bit bytes are payload,
    // and only ESC \ ends the string.
    {dcs_passthrough, 0x80, 0xFF, stay(put)},
};

struct AnyState {
  std::uint8_t first, last;
  Move move;
};

// What every state does with these bytes, OSC strings included.
constexpr AnyState every_state[] = {
    {0x18, 0x18, to(ground, execute)},
    {0x1A, 0x1A, to(ground, execute)},
    {0x1B, 0x1B, to(escape)},
};

// What every state but the strings whose 8-bit bytes are payload does with
// those bytes.
constexpr AnyState c1_and_above[] = {
    {0x80, 0x8F, to(ground, execute)},
    {0x90, 0x90, to(dcs_entry)},
    {0x91, 0x97, to(ground, execute)},
    {0x98, 0x98, to(sos_pm_apc_string)},
    {0x99, 0x9A, to(ground, execute)},
    {0x9B, 0x9B, to(csi_entry)},
    {0x9C, 0x9C, to(ground)},
    {0x9D, 0x9D, to(osc_string)},
    {0x9E, 0x9F, to(sos_pm_apc_string)},
    {0xA0, 0xFF, stay(none)},
};

constexpr void fill(TransitionTable& table, ParserState state, unsigned first, unsigned last, Move move) {
  const Transition transition{move.stays ? state : move.next, move.action};
  for (unsigned byte = first; byte <= last; ++byte) table[byte][std::size_t(state)] = transition;
}

constexpr TransitionTable build() {
  TransitionTable table{};
  for (const StateMoves& row : rows) {
    fill(table, row.state, 0x00, 0x1F, row.c0);
    fill(table, row.state, 0x20, 0x2F, row.x20);
    fill(table, row.state, 0x30, 0x3F, row.x30);
    fill(table, row.state, 0x40, 0x7E, row.x40);
    fill(table, row.state, 0x7F, 0x7F, row.del);
  }
  for (const Range& range : exceptions) fill(table, range.state, range.first, range.last, range.move);
  for (std::size_t s = 0; s < parser_state_count; ++s) {
    const auto state = ParserState(s);
    for (const AnyState& rule : every_state) fill(table, state, rule.first, rule.last, rule.move);
    if (state == osc_string || state == dcs_passthrough) continue;
    for (const AnyState& rule : c1_and_above) fill(table, state, rule.first, rule.last, rule.move);
  }
  return table;
}

}  // namespace

constexpr TransitionTable transition_table = build();

}  // namespace nimbrel::terminal
